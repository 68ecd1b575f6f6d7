#pragma once
// The standard warning texts that several parts of the game print. Each is a header line, a
// carriage return and line feed, and the message; trailing blanks belong to the texts.

#include <string_view>

namespace vtr {

struct VtrMessages {
    static constexpr std::string_view RaceManagerMissing = "VANTOR WARNING\r\nRaceManager object is missing!";
    static constexpr std::string_view DistanceCheckerMissing =
        "VANTOR WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object placed "
        "under "
        "child!";
    static constexpr std::string_view RacerTagObjectsMissing =
        "VANTOR WARNING\r\nRacerTag objects is missing! Racer name and standing will not shown above "
        "vehicles ";
    static constexpr std::string_view SpawnPointsObjectMissing =
        "VANTOR WARNING\r\nSpawnpints object is missing! ";
    static constexpr std::string_view GameCameraMissing =
        "VANTOR WARNING\r\nGameCamera is missing! Vantor requires a camera script that implement iVtrCamera";
    static constexpr std::string_view FinishPointMissing = "VANTOR WARNING\r\nFinishPoint is missing";
    // Printed as information, not as a warning.
    static constexpr std::string_view CheckpointSystemDisabled =
        "VANTOR INFORMATION\r\nCheckpoint container not found or empty. Checkpoint System disabled";
    static constexpr std::string_view GameCameraNotAttached =
        "VANTOR WARNING\r\nGameCamera not attached to Game Audio script. Please be sure _GameCamera object "
        "created "
        "or attached. Game Audio Disabled.";
};

}  // namespace vtr
