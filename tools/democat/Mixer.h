#pragma once
// Plays an arranged song through its patches and kit into a mastered stereo buffer.
#include "democat/Arrangement.h"

namespace dravo::democat {

// Where voices write: the dry mix, the reverb send and the (mono) delay send.
struct Buses {
    Stereo dry, reverb;
    std::vector<float> delay;
    std::vector<float> duck;     // kick side-chain amount, 0..1
    explicit Buses(size_t frames) : dry(frames), reverb(frames), delay(frames, 0.f), duck(frames, 0.f) {}
};

void RenderTone(const TonePatch& patch, const NoteEvent& note, uint64_t seed, Buses& buses);
void RenderDrum(DrumVoice voice, const DrumPatch& patch, const NoteEvent& note, uint64_t seed, Buses& buses);

Stereo RenderSong(const SongSheet& song, const Arrangement& arrangement);

}  // namespace dravo::democat
