#pragma once
// The advertising networks the game talks to, as small interfaces so that a phone build can put
// real networks behind the same calls. The desktop build shows house adverts drawn by the game
// (house_adverts.h); tests use the recording backend (recording_services.h).
//
// Every call is made on the main thread and returns at once. Loading is asynchronous: an
// interstitial reports IsLoaded() only in a later frame, never inside the Load call. Destroying an advert
// object cancels its load and removes its banner from the screen; an interstitial that is already
// on screen stays there until the player closes it, so a caller may show one and at once replace
// it by a fresh request.

#include <memory>
#include <string_view>

#include "platform/services/ad_request.h"

namespace vtr {

// A full-screen advert, shown once: after Show() it no longer reports loaded, and a new one must
// be created and loaded for the next showing.
class IAdInterstitial {
public:
    virtual ~IAdInterstitial() = default;
    // Starts loading. Loading again while loading or loaded changes nothing.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Puts the advert on screen when it has loaded; otherwise does nothing (with one info line).
    virtual void Show() = 0;
};

enum class AdPosition { Top, Bottom };

// A strip advert at the top or bottom edge of the screen, centred horizontally. It is drawn while
// it is shown and has loaded; Show() before the load finishes shows it as soon as it has.
class IAdBanner {
public:
    virtual ~IAdBanner() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The first network: banners and interstitials, one object per ad unit.
class IAdBannerNetwork {
public:
    virtual ~IAdBannerNetwork() = default;
    virtual std::unique_ptr<IAdInterstitial> CreateInterstitial(std::string_view adUnitId) = 0;
    // A banner of WIDTH × HEIGHT screen pixels at POSITION.
    virtual std::unique_ptr<IAdBanner> CreateBanner(std::string_view adUnitId, int width, int height,
                                                    AdPosition position) = 0;
};

// The second network: one interstitial at a time, kept by the network itself.
class IAdNetwork2 {
public:
    virtual ~IAdNetwork2() = default;
    // Once, before anything else; calls before it are refused with a warning.
    virtual void Initialize() = 0;
    // Starts loading an interstitial to keep ready; a cached one stays until shown.
    virtual void CacheInterstitial() = 0;
    // Shows the cached interstitial, which is then used up; with none cached, does nothing (with
    // one info line).
    virtual void ShowInterstitial() = 0;
};

}  // namespace vtr
