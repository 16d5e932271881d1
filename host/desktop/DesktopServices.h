#pragma once
// The host classes of the desktop host, one file each.
#include <memory>

#include "engine/host/Host.h"
#include "host/desktop/DesktopHost.h"

namespace host {

std::shared_ptr<engine::HostObject> MakeMusicServiceClass(const DesktopHostConfig& cfg);
std::shared_ptr<engine::HostObject> MakeMediationClass(const DesktopHostConfig& cfg);
std::shared_ptr<engine::HostObject> MakeAnalyticsClass(const DesktopHostConfig& cfg);
std::shared_ptr<engine::HostObject> MakeToolsClass(const DesktopHostConfig& cfg);
std::shared_ptr<engine::HostObject> MakeAudioFileFetcherClass(const DesktopHostConfig& cfg);
std::shared_ptr<engine::HostObject> MakePlayerClass();

// Lists the audio files under a folder as the fetcher's JSON array (without following links
// out of it). Used by the fetcher on a worker thread, and by tests.
std::string ListAudioFilesJson(const std::string& folder);

}  // namespace host
