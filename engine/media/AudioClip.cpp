/*
 * Builds clips in their two forms and reads both through the same calls. DecodeAudioFile turns a
 * whole file into 16-bit samples up front, while LoadEncodedAudioFile reads the bytes and passes
 * them to FromEncoded, which checks them with a trial stream and settles the frame count. From
 * then on m_Encoded decides the path: when set, each read opens a fresh AudioStream over the
 * shared bytes, otherwise it goes to m_Samples. Loaders return null on failure and fill in error
 * if the caller gave one.
 */
#include "engine/media/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

// The upper bound is 32767/32768 because 1.0 would scale to 32768, one more than int16_t holds. So
// 0.5 gives 16384, 1.0 gives 32767 and -1.0 gives -32768.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : Asset(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels) {
    m_Samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        m_Samples[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

// index and count are in single samples, not frames. The encoded form opens a new decoder on every
// call, so reading a song through here in small steps is slow; ForEachBlock keeps one stream for
// the whole pass.
size_t AudioClip::ReadSamples(size_t index, size_t count, float* out) const {
    if (m_Encoded) {
        // Occasional random access (tests, tools): decode from the nearest frame.
        auto stream = OpenStream();
        if (!stream || m_Channels <= 0) return 0;
        const int64_t first = static_cast<int64_t>(index) / m_Channels;
        if (!stream->Seek(first)) return 0;
        // Seeking lands on whole frames, so the samples before index in its frame are read and
        // skipped. In stereo, index 5 seeks to frame 2 and skips 1; for a count of 4 the buffer is
        // 8 samples, the need rounded up to whole frames plus one spare frame.
        const size_t skip = index - static_cast<size_t>(first) * m_Channels;
        std::vector<int16_t> buf((skip + count + m_Channels - 1) / m_Channels * m_Channels + m_Channels);
        int64_t got = stream->Read(buf.data(), static_cast<int64_t>(buf.size()) / m_Channels);
        // The comparison comes first because the subtraction is unsigned: a stream ending inside
        // the skipped samples would otherwise wrap to a huge count.
        size_t avail = got * m_Channels > static_cast<int64_t>(skip) ? static_cast<size_t>(got * m_Channels) - skip : 0;
        size_t n = std::min(count, avail);
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(buf[skip + i]) * (1.0f / 32768.0f);
        return n;
    }
    if (index >= m_Samples.size()) return 0;
    size_t n = std::min(count, m_Samples.size() - index);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(m_Samples[index + i]) * (1.0f / 32768.0f);
    return n;
}

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    // Checked before the numbers size the buffers below.
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.samplerate > 384000) {
        sf_close(file);
        if (error) *error = "unsupported channel count or sample rate";
        return nullptr;
    }
    // At 48000 Hz the limit is 86,400,000 frames.
    const sf_count_t maxFrames = static_cast<sf_count_t>(kMaxClipSeconds * info.samplerate);
    std::vector<int16_t> samples;
    // Some formats (MP3, OGG) report an estimated frame count: reserve it (within the limit) and
    // read in blocks, so the clip is built without a second copy.
    if (info.frames > 0) samples.reserve(static_cast<size_t>(std::min(info.frames, maxFrames) * info.channels));
    constexpr sf_count_t kBlock = 4096;
    std::vector<int16_t> block(static_cast<size_t>(kBlock * info.channels));
    sf_count_t total = 0;
    for (;;) {
        sf_count_t got = sf_readf_short(file, block.data(), kBlock);
        if (got <= 0) break;
        total += got;
        // Tested before the block is appended, so samples never grows past the limit, whatever
        // length the header claimed.
        if (total > maxFrames) {
            sf_close(file);
            if (error) *error = "longer than the longest song the game takes";
            return nullptr;
        }
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    // A read returns 0 at the end and on an error alike; only the file's error state tells them
    // apart, and it has to be asked for before closing.
    int err = sf_error(file);
    sf_close(file);
    if (err != SF_ERR_NO_ERROR || info.channels <= 0 || info.samplerate <= 0) {
        if (error) *error = err != SF_ERR_NO_ERROR ? sf_error_number(err) : "no audio channels";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

}  // namespace engine

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromEncoded(std::string name, std::shared_ptr<const std::string> bytes,
                                                  std::string* error) {
    AudioStream probe(bytes);
    if (!probe.Ok()) {
        if (error) *error = probe.Error();
        return nullptr;
    }
    // The container's length where it gives one (Ogg, FLAC and WAV give it exactly); otherwise
    // the frames are counted by decoding once.
    int64_t frames = probe.ReportedFrames();
    const int64_t maxFrames = static_cast<int64_t>(kMaxClipSeconds * probe.SampleRate());
    std::vector<int16_t> block(static_cast<size_t>(4096 * probe.Channels()));
    if (frames <= 0) {
        frames = 0;
        // Stops once the count passes the limit, so an overlong file is not decoded to its end
        // just to be refused.
        for (int64_t got; (got = probe.Read(block.data(), 4096)) > 0 && frames <= maxFrames;) frames += got;
    } else {
        // A file must at least decode at its start.
        if (probe.Read(block.data(), 1) <= 0) frames = 0;
    }
    if (frames > maxFrames) {
        if (error) *error = "too long: longer than the longest song the game takes (30 minutes)";
        return nullptr;
    }
    if (frames == 0) {
        if (error) *error = "not audio: no audio frames decode";
        return nullptr;
    }
    // The clip keeps the bytes, not the probe, whose position has already moved; each later reader
    // gets its own stream from the start.
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->m_SampleRate = probe.SampleRate();
    clip->m_Channels = probe.Channels();
    clip->m_Encoded = std::move(bytes);
    clip->m_StreamFrames = frames;
    return clip;
}

// Each stream has its own position and shares ownership of the bytes, so several can read at once
// and one may outlive the clip. Null for a decoded clip, or if the decoder refuses the bytes.
std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    if (!m_Encoded) return nullptr;
    auto s = std::make_unique<AudioStream>(m_Encoded);
    return s->Ok() ? std::move(s) : nullptr;
}

// The samples pointer holds only during the call to f: for an encoded clip the same buffer is
// refilled for the next block. A clip of 2500 frames read in blocks of 1000 gives 1000, 1000 and
// 500.
void AudioClip::ForEachBlock(int64_t blockFrames,
                             const std::function<void(const int16_t* samples, int64_t frames)>& f) const {
    if (blockFrames <= 0 || m_Channels <= 0) return;
    if (!m_Encoded) {
        const int64_t total = Frames();
        for (int64_t at = 0; at < total; at += blockFrames)
            f(m_Samples.data() + at * m_Channels, std::min(blockFrames, total - at));
        return;
    }
    auto stream = OpenStream();
    if (!stream) return;
    std::vector<int16_t> block(static_cast<size_t>(blockFrames * m_Channels));
    // To the end of the stream (an estimated length may be short); whole blocks so callers see
    // the same blocks in either form.
    for (;;) {
        int64_t have = 0;
        // A single read may return less than asked for, so reads are gathered until the block is
        // full or the stream ends.
        while (have < blockFrames) {
            int64_t got = stream->Read(block.data() + have * m_Channels, blockFrames - have);
            if (got <= 0) break;
            have += got;
        }
        if (have == 0) break;
        f(block.data(), have);
        if (have < blockFrames) break;
    }
}

std::shared_ptr<AudioClip> LoadEncodedAudioFile(const std::string& path, const std::string& name, std::string* error) {
    // Opened at the end, so that tellg gives the size, which is checked before the buffer is
    // allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxEncodedBytes) {
        if (error) *error = size <= 0 ? "empty: the file holds nothing" : "too long: the file is over 512 MB";
        return nullptr;
    }
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes->data(), size)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return AudioClip::FromEncoded(name, std::move(bytes), error);
}

}  // namespace engine
