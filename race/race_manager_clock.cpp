// The race manager's frame step: countdown, race clock, standings, lap knockout, time-attack
// countdown and the end of the race. Nothing here allocates in a steady frame: the racer list is
// sorted in place and the comparers are shared.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "frontend/master_center_ios.h"
#include "platform/core/time.h"
#include "presentation/race_audio.h"
#include "race/race_manager.h"
#include "race/race_results.h"
#include "track/check_point_item.h"

namespace vtr {
namespace {

// The step timer starts at 1 s and a step fires once it is below 0.1 s, so each countdown step
// lasts 0.9 s (the timer is not reset when the countdown is armed).
constexpr float kCountdownStepRestart = 1.0f;
constexpr float kCountdownStepFiresBelow = 0.1f;

using RacerList = std::vector<std::shared_ptr<Racer_Detail>>;

const RacerComparer kByDistance;
const RacerComparerByHighSpeed kByHighSpeed;
const RacerComparerByTotalHighSpeed kByTotalHighSpeed;

// Finished the race and still in it: such a racer has its final place.
bool HasFinishedPlace(const Racer_Detail& racer) {
    return racer.RacerFinished && !racer.RacerDestroyed;
}

// One ranking pass. The leading run of finished racers keeps its places. Behind it, the racers
// not knocked out are sorted by ORDER and take the standings of their positions; knocked-out
// racers are put after them and keep their last standing. Then the whole list is sorted by
// standing, which makes it the race order.
//
// Only the leading run is fixed: a racer that finished behind one still driving (it passed that
// car and crossed the line within one frame, or a speed-trap finisher slower than a car still
// driving) is ranked with the rest and takes the place it earned. Knocked-out racers take no
// position from the ranked ones, so one coasting past another car leaves no two racers on one
// standing. In the usual race the finishers are the leading run and knocked-out cars are last,
// and nothing of them moves.
template <class Comparer>
void RankUnplaced(RacerList& racers, const Comparer& order) {
    const auto unplaced = std::find_if_not(racers.begin(), racers.end(),
                                           [](const auto& racer) { return HasFinishedPlace(*racer); });
    // Once every racer has its final place, the standings are final.
    if (unplaced == racers.end()) return;
    const auto knockedOut =
        std::partition(unplaced, racers.end(), [](const auto& racer) { return !racer->RacerDestroyed; });
    std::sort(unplaced, knockedOut,
              [&order](const auto& a, const auto& b) { return order.Compare(*a, *b) < 0; });
    for (auto it = unplaced; it != knockedOut; ++it) {
        (*it)->RacerStanding = static_cast<float>(it - racers.begin() + 1);
    }
    std::sort(racers.begin(), racers.end(), [](const auto& a, const auto& b) {
        return CompareFloat(a->RacerStanding, b->RacerStanding) < 0;
    });
}

// Some racer passed a checkpoint above 0 km/h. Before that a speed trap has nothing to rank by, and
// the list keeps its order; both speed orders ask this of the highest speed.
bool HasSpeedSample(const RacerList& racers) {
    return std::any_of(racers.begin(), racers.end(),
                       [](const auto& racer) { return racer->RacerHighestSpeed() > 0.0f; });
}

// Reports SCORE, when the race has one, through the services gateway (absent in a race scene
// loaded directly, the headless runner and tests).
void PublishScore(std::optional<float> score) {
    if (!score) return;
    if (MasterCenter_IOS* services = MasterCenter_IOS::Instance()) services->Leaderboard_Publish(*score);
}

}  // namespace

void Race_Manager::OnFrame() {
    const float smoothed = Time::SmoothedFrameTime();
    if (smoothed != 0.0f) WorkingFPS = 1.0f / smoothed;

    CountDownForGameStart();

    switch (RaceType) {
        case RaceTypeEnum::Sprint:
        case RaceTypeEnum::Circuit:
            CalculateStandingsByDistance();
            StartTimer();
            break;
        case RaceTypeEnum::TimeAttack:
            StartTimer();
            CalculateCheckPointTime();
            break;
        case RaceTypeEnum::LapKnockout:
            CalculateStandingsByDistance();
            StartTimer();
            GetLastRacer();
            break;
        case RaceTypeEnum::Speedtrap:
            if (SpeedTrapMode == eSpeedTrapMode::HighestTotalSpeed) {
                CalculateStandingsByTotalHighSpeed();
            } else if (SpeedTrapMode == eSpeedTrapMode::HighestSpeed) {
                CalculateStandingsByHighSpeed();
            }
            StartTimer();
            break;
    }

    CheckIsRaceFinished();
}

void Race_Manager::CountDownForGameStart() {
    if (!isCounting) return;
    countdown_internal_timer -= Time::FrameTime();
    if (CurrentCount < 1) {
        if (Race_Audio* audio = GameAudioComponent.Get()) audio->PlayStartAudio();
        StartGame();
        if (IVtrCamera* camera = GameCamereComponent.Get()) camera->SetIsStartupAnimationEnabled(false);
        isCounting = false;
    } else if (countdown_internal_timer < kCountdownStepFiresBelow) {
        if (Race_Audio* audio = GameAudioComponent.Get()) audio->PlayCountDownAudio();
        --CurrentCount;
        if (IVtrUI* hud = GameUIComponent.Get()) hud->SetCurrentCount(static_cast<float>(CurrentCount));
        if (IVtrCamera* camera = GameCamereComponent.Get()) camera->SetCurrentCount(CurrentCount);
        countdown_internal_timer = kCountdownStepRestart;
    }
}

void Race_Manager::StartTimer() {
    // Measured from the scene's load rather than the application's start: a retry then gets the same
    // float times, and long sessions do not lose the clock's precision.
    const float now = Time::SinceSceneLoad();
    if (!IsRaceStarted) {
        // Until the start the reference follows the clock, so the race time starts from 0.
        TimeStart = now;
        TimeTotalFix = now;
        return;
    }
    TimeTotal = now - TimeTotalFix;
    TimeCurrent = TimeTotal - CurrentTimeFixForPlayer;
}

void Race_Manager::CalculateStandingsByDistance() {
    RankUnplaced(ListRacers, kByDistance);
}

void Race_Manager::CalculateStandingsByHighSpeed() {
    if (HasSpeedSample(ListRacers)) RankUnplaced(ListRacers, kByHighSpeed);
}

void Race_Manager::CalculateStandingsByTotalHighSpeed() {
    if (HasSpeedSample(ListRacers)) RankUnplaced(ListRacers, kByTotalHighSpeed);
}

void Race_Manager::GetLastRacer() {
    const int count = static_cast<int>(ListRacers.size());
    if (KickLastRacerAfter2ndLast && _lastI >= 1 && _lastI < count) {
        const Racer_Detail& ahead = *ListRacers[static_cast<size_t>(_lastI - 1)];
        Racer_Detail& last = *ListRacers[static_cast<size_t>(_lastI)];
        // The car ahead of the last has started a new lap: the last car is out at once.
        if (!ahead.RacerDestroyed && ahead.RacerLap > last.RacerLap) {
            LastRacerID = last.ID;
            LastRacerName = last.RacerName;
            last.RacerFinished = true;
            last.RacerDestroyed = true;
            last.RacerTotalTime = TimeTotal;
            _lastI = -1;
            return;
        }
    }
    // The last racer still in the race; the leader (position 0) is never knocked out.
    for (int i = count - 1; i >= 1; --i) {
        const Racer_Detail& racer = *ListRacers[static_cast<size_t>(i)];
        if (racer.RacerDestroyed) continue;
        if (KickLastRacerAfter2ndLast) {
            if (_lastI == -1) _lastI = i;
        } else {
            // Knocked out by its registration component when it next crosses the finish line.
            LastRacerID = racer.ID;
            LastRacerName = racer.RacerName;
        }
        return;
    }
}

void Race_Manager::CalculateCheckPointTime() {
    if (!IsRaceStarted || IsRaceFinished) return;
    // The allowance counts from the scene load; adding the countdown length makes up for the
    // seconds spent counting down.
    TimeNextCheckPoint =
        (TimeTotalCheckPoint - Time::SinceSceneLoad()) + static_cast<float>(TimerCountdownFrom);
    if (TimeNextCheckPoint <= 0.0f) {
        if (!ListRacers.empty()) ListRacers.front()->RacerFinished = true;
        IsRaceFinished = true;
    }
}

void Race_Manager::CheckIsRaceFinished() {
    // The score is the player's race time when the race ended through the player's finish
    // (StopRaceOnPlayerFinish); every other end has none. Reporting 0 for those, a knocked-out
    // player's time or a time that went bad would put a best time on a lower-is-better board that
    // no race gave.
    std::optional<float> score;
    if (IsRaceStarted && !IsRaceFinished) {
        const auto player =
            StopRaceOnPlayerFinish
                ? std::find_if(ListRacers.begin(), ListRacers.end(),
                               [](const auto& racer) { return racer->IsPlayer && racer->RacerFinished; })
                : ListRacers.end();
        if (player != ListRacers.end()) {
            const Racer_Detail& record = **player;
            if (!record.RacerDestroyed && std::isfinite(record.RacerTotalTime) &&
                record.RacerTotalTime > 0.0f) {
                score = record.RacerTotalTime;
            }
            tmpFinished = true;
        } else if (!tmpFinished) {
            // Knocked-out racers count as finished.
            tmpFinished =
                !ListRacers.empty() && std::all_of(ListRacers.begin(), ListRacers.end(),
                                                   [](const auto& racer) { return racer->RacerFinished; });
        }
        if (tmpFinished) IsRaceFinished = true;
    }

    if (!IsRaceFinished || isRaceFinishPushed) return;
    // Marked first, so that a companion failing below cannot make the end be announced again.
    isRaceFinishPushed = true;
    PublishScore(score);
    if (IVtrUI* hud = GameUIComponent.Get()) hud->RaceFinished(RaceTypeText(RaceType));
}

void Race_Manager::PlayerPassedCheckPoint(const CheckPointItem& PassedCheckPoint) {
    TimeTotalCheckPoint += PassedCheckPoint.CheckpointBonus;
}

}  // namespace vtr
