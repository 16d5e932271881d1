/*
 * Binds the desktop services to the class names under which the game looks them up, and takes them
 * away again. Each service is built from the same configuration, except the player class, which
 * needs none.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/host/Host.h"
#include "host/desktop/DesktopServices.h"
#include "host/desktop/HostScheduler.h"

namespace host {

// The class names the game's bridges look up.
constexpr const char* kMusicClass = "com.kelmar.brovik.BrovikMusicManager";
constexpr const char* kMediationClass = "com.kelmar.brovik.BrovikMediationManager";
constexpr const char* kAnalyticsClass = "com.kelmar.brovik.BrovikFirebaseManager";
constexpr const char* kToolsClass = "com.kelmar.brovik.BrovikToolsManager";
constexpr const char* kFetcherClass = "com.corvex3d.myplugin.AudioFileFetcher";
constexpr const char* kPlayerClass = engine::kPlayerClassName;

void RegisterDesktopHost(const DesktopHostConfig& config) {
    engine::Host::RegisterClass(kMusicClass, MakeMusicServiceClass(config));
    engine::Host::RegisterClass(kMediationClass, MakeMediationClass(config));
    engine::Host::RegisterClass(kAnalyticsClass, MakeAnalyticsClass(config));
    engine::Host::RegisterClass(kToolsClass, MakeToolsClass(config));
    engine::Host::RegisterClass(kFetcherClass, MakeAudioFileFetcherClass(config));
    engine::Host::RegisterClass(kPlayerClass, MakePlayerClass());
}

void UnregisterDesktopHost() {
    // The names go first and the scheduler is cleared after them, so the mediation class can no
    // longer be looked up to queue new callbacks once the pending ones are dropped. A class added
    // to RegisterDesktopHost has to be added to this list too.
    for (const char* c : {kMusicClass, kMediationClass, kAnalyticsClass, kToolsClass, kFetcherClass, kPlayerClass})
        engine::Host::UnregisterClass(c);
    HostScheduler::Clear();
}

}  // namespace host
