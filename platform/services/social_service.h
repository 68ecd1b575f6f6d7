#pragma once
// The sign-in and leaderboard service, as a small interface so that a phone build can put a real
// service behind the same calls. The desktop build keeps a local player profile and a leaderboard
// database (local_social_service.h); tests use the recording backend (recording_services.h).
//
// Every call is made on the main thread and returns at once. Results come through callbacks,
// delivered on the main thread in a later frame, never inside the call that asked. A callback may
// arrive after the object that asked was destroyed: capture a handle, not a raw pointer.

#include <cstdint>
#include <functional>
#include <string_view>

namespace vtr {

using ServiceResult = std::function<void(bool success)>;

class ISocialService {
public:
    virtual ~ISocialService() = default;
    // Info lines for every call and result while on.
    virtual void SetDebugLog(bool on) = 0;
    // Makes this service the active sign-in platform; authentication before it fails.
    virtual void Activate() = 0;
    // Signs the local player in; DONE receives whether that worked. IsAuthenticated() changes
    // when DONE runs, not before.
    virtual void Authenticate(ServiceResult done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Reports one score to board BOARDID; DONE receives whether it was stored. Fails while not
    // signed in.
    virtual void ReportScore(std::int64_t score, std::string_view boardId, ServiceResult done) = 0;
    // Opens the service's leaderboard screen for BOARDID (the player closes it). Refused with a
    // warning while not signed in.
    virtual void ShowLeaderboard(std::string_view boardId) = 0;
};

}  // namespace vtr
