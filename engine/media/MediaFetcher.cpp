#include "engine/media/MediaFetcher.h"

#include <sys/stat.h>

#include <chrono>

#include "engine/media/CoverImage.h"
#include "engine/media/FileNames.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

MediaResult ReadAudio(const std::string& url, AudioFormat format) {
    MediaResult r;
    std::string path;
    if (!MediaFetcher::ToLocalPath(url, path)) {
        r.error = "unsupported address " + url;
        return r;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        r.error = "cannot open " + path;
        return r;
    }
    // A folder, a pipe or a device is not read: a pipe would block the reader for ever.
    if (!S_ISREG(st.st_mode)) {
        r.error = "not a file: " + path;
        return r;
    }
    r.ok = true;  // the file was there; whether it makes a clip is the decoder's answer
    if (format == AudioFormat::Aac) {
        r.error = "unsupported: AAC audio is not decoded";
        return r;
    }
    // Songs stay encoded in memory and are decoded as they play.
    r.clip = LoadEncodedAudioFile(path, "", &r.error);
    if (r.clip) r.error.clear();
    return r;
}

MediaResult ReadPicture(const std::string& url) {
    MediaResult r;
    std::string path;
    if (!MediaFetcher::ToLocalPath(url, path)) {
        r.error = "unsupported address " + url;
        return r;
    }
    std::string error;
    r.texture = DecodeCoverFile(path, "", &error);
    r.ok = r.texture != nullptr;
    if (!r.ok) r.error = error.empty() ? "cannot read " + path : error;
    return r;
}

}  // namespace

MediaFetcher& MediaFetcher::Instance() {
    static MediaFetcher fetcher;
    return fetcher;
}

bool MediaFetcher::ToLocalPath(const std::string& url, std::string& path) {
    static const std::string kFile = "file://";
    if (url.rfind(kFile, 0) == 0) {
        // A path that is not UTF-8 comes as a file URL of its own, its bytes escaped.
        path = PathFromText(url.substr(kFile.size()));
        return !path.empty();
    }
    if (!url.empty() && url[0] == '/') {
        path = url;
        return true;
    }
    return false;
}

void MediaFetcher::EnsureHook() {
    World& w = World::Instance();
    if (!w.HasLateFrameHook(m_Hook)) m_Hook = w.AddLateFrameHook([this](float) { Pump(); });
}

void MediaFetcher::FetchAudio(Owner owner, const std::string& url, AudioFormat format, Done done) {
    EnsureHook();
    auto req = std::make_unique<Request>();
    req->owner = owner;
    req->frame = Time::FrameCount();
    req->done = std::move(done);
    req->work = std::async(std::launch::async, [url, format] { return ReadAudio(url, format); });
    m_Requests.push_back(std::move(req));
}

void MediaFetcher::FetchTexture(Owner owner, const std::string& url, Done done) {
    EnsureHook();
    auto req = std::make_unique<Request>();
    req->owner = owner;
    req->frame = Time::FrameCount();
    req->done = std::move(done);
    req->work = std::async(std::launch::async, [url] { return ReadPicture(url); });
    m_Requests.push_back(std::move(req));
}

void MediaFetcher::Cancel(Owner owner) {
    for (auto* list : {&m_Requests, &m_Delivering})
        for (auto& r : *list)
            if (r->owner == owner) r->cancelled = true;
}

void MediaFetcher::Pump() {
    // Finished fetches, in request order; a completion may start or cancel others.
    // A completion may cancel fetches delivered after it in the same pump: they stay silent.
    std::vector<std::unique_ptr<Request>> ready;
    for (auto it = m_Requests.begin(); it != m_Requests.end();) {
        Request& r = **it;
        if (m_DeliverNextFrame && !r.cancelled && r.frame < Time::FrameCount()) r.work.wait();
        bool finished = r.work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (finished && (r.cancelled || r.frame < Time::FrameCount())) {
            ready.push_back(std::move(*it));
            it = m_Requests.erase(it);
        } else {
            ++it;
        }
    }
    m_Delivering = std::move(ready);
    for (size_t i = 0; i < m_Delivering.size(); ++i) {
        Request& r = *m_Delivering[i];
        MediaResult result = r.work.get();
        if (!r.cancelled && r.done) r.done(result);
    }
    m_Delivering.clear();
}

void MediaFetcher::Reset() {
    for (auto& r : m_Requests)
        if (r->work.valid()) r->work.wait();
    m_Requests.clear();
}

}  // namespace engine
