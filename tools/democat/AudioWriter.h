#pragma once
// Writes synthesised audio with libsndfile.
#include <string>

#include "democat/Dsp.h"

namespace dravo::democat {

// Ogg Vorbis, 44100 Hz stereo. The stream serial number is fixed so the file is the same on every run.
bool WriteOggVorbis(const std::string& path, const Stereo& audio, double quality = 0.5);

// The largest sample magnitude of an audio file as it decodes (a lossy codec can overshoot the input).
float DecodedPeak(const std::string& path);

// 16-bit PCM WAV, 44100 Hz stereo.
bool WriteWav16(const std::string& path, const Stereo& audio);

// Rewrites the serial number of every page of an Ogg stream (fixing each page's checksum).
bool SetOggSerial(std::string& bytes, uint32_t serial);

}  // namespace dravo::democat
