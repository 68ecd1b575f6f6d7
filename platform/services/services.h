#pragma once
// Where the game finds its outside services: the implementations installed for this run, or
// nullptr for a service that is absent (a race scene started without the services module, a test
// that installs only some fakes). Callers treat an absent service as a no-op.
//
// The services module installs the desktop implementations while it lives; tests install fakes
// with ScopedServices. Installation is for the main thread only.

#include "platform/services/ad_network.h"
#include "platform/services/link_opener.h"
#include "platform/services/services_config.h"
#include "platform/services/share_sheet.h"
#include "platform/services/social_service.h"

namespace vtr {

struct ServiceSet {
    IAdBannerNetwork* adNetwork1 = nullptr;
    IAdNetwork2* adNetwork2 = nullptr;
    ISocialService* social = nullptr;
    IShareSheet* shareSheet = nullptr;
    ILinkOpener* linkOpener = nullptr;
    const ServicesConfig* config = nullptr;  // nullptr: the built-in defaults
};

class Services {
public:
    static IAdBannerNetwork* AdNetwork1() { return installed_.adNetwork1; }
    static IAdNetwork2* AdNetwork2() { return installed_.adNetwork2; }
    static ISocialService* Social() { return installed_.social; }
    static IShareSheet* ShareSheet() { return installed_.shareSheet; }
    static ILinkOpener* LinkOpener() { return installed_.linkOpener; }
    // The identifiers and links of this run.
    static const ServicesConfig& Config();

    static const ServiceSet& Installed() { return installed_; }
    static void Install(const ServiceSet& services) { installed_ = services; }

private:
    static inline ServiceSet installed_;
};

// Installs a set for the scope's lifetime and puts the previous one back after.
class ScopedServices {
public:
    explicit ScopedServices(const ServiceSet& services) : previous_(Services::Installed()) {
        Services::Install(services);
    }
    ~ScopedServices() { Services::Install(previous_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ServiceSet previous_;
};

}  // namespace vtr
