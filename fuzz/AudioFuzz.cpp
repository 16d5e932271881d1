// The audio path: a song held encoded in memory and streamed (frame count, blocks, seeking),
// and a sound decoded whole from a file, as the loader does for both.
#include <algorithm>
#include <memory>

#include "FuzzSupport.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is copied because libFuzzer's buffer is only valid during this call, while the
    // clip is handed shared ownership of the encoded bytes.
    auto bytes = std::make_shared<const std::string>(fuzz::Text(data, size));
    std::string error;
    if (auto song = engine::AudioClip::FromEncoded("Fuzz", bytes, &error)) {
        fuzz::Check(song->Frames() > 0, "a song of no frames");
        fuzz::Check(song->Channels() >= 1 && song->Channels() <= 8, "a song of an unsupported channel count");
        // Counts the frames the decoder really delivers, in blocks of up to 4096. This can differ
        // from what Frames() reports, and the last stream check depends on it.
        int64_t frames = 0;
        song->ForEachBlock(4096, [&](const int16_t*, int64_t n) { frames += n; });
        if (auto stream = song->OpenStream()) {
            // Samples of all channels lie in one buffer, so 512 frames of stereo need 1024 values.
            std::vector<int16_t> block(static_cast<size_t>(512 * stream->Channels()));
            stream->Seek(song->Frames() / 2);
            stream->Read(block.data(), 512);
            // Damaged input may decode to nothing or refuse to rewind; only when neither happened
            // must a read from the start deliver frames.
            if (frames > 0 && stream->Seek(0))
                fuzz::Check(stream->Read(block.data(), 512) > 0, "a song that streams nothing from its start");
        }
    } else {
        fuzz::Check(!error.empty(), "a song refused without a reason");
    }

    const std::string path = fuzz::ScratchFolder() + "/sound";
    fuzz::WriteFile(path, *bytes);
    // A reason left over from the refused song would otherwise satisfy the check for the sound.
    error.clear();
    if (auto sound = engine::DecodeAudioFile(path, "Fuzz", &error)) {
        fuzz::Check(sound->Channels() >= 1 && sound->Channels() <= 8, "a sound of an unsupported channel count");
        // Five samples in two channels would leave one over and fail here.
        fuzz::Check(sound->Samples().size() % static_cast<size_t>(sound->Channels()) == 0, "a sound of part frames");
        std::vector<float> out(256);
        // A short sound has fewer samples left than the 256 asked for, so this also covers reading
        // past the end.
        sound->ReadSamples(sound->Samples().size() / 2, out.size(), out.data());
    } else {
        fuzz::Check(!error.empty(), "a sound refused without a reason");
    }
    return 0;
}
