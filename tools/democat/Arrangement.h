#pragma once
// A song's note data expanded into timed notes: what the mixer plays and the score builder follows.
#include <vector>

#include "democat/SongSheet.h"

namespace dravo::democat {

enum class Part { Kick, Snare, Clap, HatClosed, HatOpen, Crash, Rim, Bass, Chord, Arp, Lead };

struct NoteEvent {
    double time = 0.0;       // s
    double length = 0.0;     // s
    int midi = 0;
    float velocity = 1.f;
    Part part = Part::Lead;
    int section = 0;
    bool accent = false;
};

struct SectionSpan {
    int index = 0;
    double start = 0.0, end = 0.0;   // s
    Feature feature = Feature::None;
    bool crash = false;
};

struct Arrangement {
    std::vector<NoteEvent> events;     // ordered by time
    std::vector<SectionSpan> sections;
    double beatSec = 0.5;
    double musicEnd = 0.0;             // end of the last bar
    double length = 0.0;               // audio length, with the tail
};

Arrangement Arrange(const SongSheet& song);

// Every note start of the song in whole milliseconds (rounded), ascending and unique.
std::vector<int> NoteOnsetsMs(const Arrangement& arrangement);

// The MIDI note of a scale degree (any integer, octaves included) of the song's key.
int DegreeToMidi(const SongSheet& song, int degree);

}  // namespace dravo::democat
