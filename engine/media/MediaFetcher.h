#pragma once
// Fetches local files ("file://" addresses) as audio clips or pictures. Reading and decoding run
// off the main loop; each completion is delivered on the main loop, in a later frame than its
// request. Fetches belong to an owner, which can stop all of its own at once.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/render/Texture.h"

namespace engine {

// What a clip is fetched as. Decoding recognises the file's real format; a format that the
// game does not decode (AAC) is refused whatever the file holds.
enum class AudioFormat { OggVorbis, Mpeg, Wav, Aac, Flac };

struct MediaResult {
    bool ok = false;      // the file was read (the fetch itself worked)
    std::string error;    // why not, when not ok; for audio also why no clip was made
    std::shared_ptr<AudioClip> clip;       // audio fetches: the decoded clip, or nothing
    std::shared_ptr<Texture> texture;      // picture fetches
};

class MediaFetcher {
public:
    using Owner = const void*;
    using Done = std::function<void(const MediaResult&)>;

    static MediaFetcher& Instance();

    void FetchAudio(Owner owner, const std::string& url, AudioFormat format, Done done);
    void FetchTexture(Owner owner, const std::string& url, Done done);
    // Drops the owner's fetches in flight: their completions are never delivered.
    void Cancel(Owner owner);
    size_t Pending() const { return m_Requests.size(); }
    // Waits for every fetch in flight and drops them all (tests, shutdown).
    void Reset();

    // When set, a fetch is delivered on exactly the frame after its request, the main loop waiting
    // for the decoder if need be: a headless run whose frames do not follow the clock then plays
    // the same frames whatever the machine's load. Off, a fetch arrives when it is ready.
    void SetDeliverNextFrame(bool on) { m_DeliverNextFrame = on; }
    bool DeliverNextFrame() const { return m_DeliverNextFrame; }

    // "file://" removed; other addresses are not fetched.
    static bool ToLocalPath(const std::string& url, std::string& path);

private:
    MediaFetcher() = default;
    struct Request {
        Owner owner;
        int64_t frame;
        std::future<MediaResult> work;
        Done done;
        bool cancelled = false;
    };
    void Pump();
    void EnsureHook();

    std::vector<std::unique_ptr<Request>> m_Requests;
    std::vector<std::unique_ptr<Request>> m_Delivering;  // finished, being handed out this pump
    int m_Hook = 0;
    bool m_DeliverNextFrame = false;
};

}  // namespace engine
