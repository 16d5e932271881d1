#pragma once
// Whole runs through the game binary, as a player's start: a catalogue folder (the demo one, or a
// small one written here with one kind of platform per song), a fresh data folder, and the run's
// summary line, save file and analytics lines read back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProcessSupport.h"

namespace wholerun {

namespace fs = std::filesystem;
using nlohmann::json;

struct Record {
    int t = 0;
    int st = 0;
    float p = 256;
    int et = 0;
    std::vector<int> d{0, 0};
    int e = 0;
    int b = 0;
    int i = 0;
};

// A catalogue of its own in a temporary folder; songs are added with their scores and audio.
class Catalogue {
public:
    explicit Catalogue(const std::string& tag)
        : m_Root(fs::temp_directory_path() / ("dravo_run_" + std::to_string(getpid()) + "_" + tag)) {
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "scores");
        fs::create_directories(m_Root / "audio");
        fs::create_directories(m_Root / "covers");
    }
    ~Catalogue() { fs::remove_all(m_Root); }

    // A song at 120 bpm whose audio lasts until two seconds after its last record.
    void AddSong(int id, const std::vector<Record>& records, int bpm = 120) {
        json row = {{"bpm", bpm},       {"cover", id},     {"hard", 0},  {"hp", 5},
                    {"id", id},         {"level", 1},      {"name", "Test " + std::to_string(id)},
                    {"singer", "Tess"}, {"speed", 1.0},    {"tag", 0},   {"unlock_num", 0},
                    {"unlock_type", 0}};
        m_Rows.push_back(row);
        json scores = json::array();
        int last = 0;
        for (size_t k = 0; k < records.size(); ++k) {
            const Record& r = records[k];
            scores.push_back({{"id", static_cast<int>(k) + 1}, {"t", r.t}, {"st", r.st}, {"et", r.et},
                              {"p", r.p}, {"d", r.d}, {"e", r.e}, {"b", r.b}, {"i", r.i}});
            last = std::max(last, std::max(r.st, r.et));
        }
        std::ofstream(m_Root / "scores" / (std::to_string(id) + ".json")) << scores.dump(1);
        WriteClicks(m_Root / "audio" / (std::to_string(id) + ".ogg"), records, last + 2000);
        std::ofstream(m_Root / "catalog.json") << m_Rows.dump(1);
    }
    const fs::path& Root() const { return m_Root; }

    // A kick on every record over a quiet tone, so that the song is audibly in time with its road
    // (and a beat detector hears the same beats).
    static void WriteClicks(const fs::path& path, const std::vector<Record>& records, int lengthMs, int rate = 8000) {
        std::vector<float> samples(static_cast<size_t>(lengthMs) * rate / 1000, 0.0f);
        for (size_t k = 0; k < samples.size(); ++k) samples[k] = 0.05f * std::sin(2.0f * 3.14159265f * 330.0f * k / rate);
        const size_t kick = static_cast<size_t>(rate) * 15 / 100;
        for (const Record& r : records) {
            size_t at = static_cast<size_t>(r.st) * rate / 1000;
            for (size_t k = 0; k < kick && at + k < samples.size(); ++k) {
                float t = static_cast<float>(k) / rate;
                samples[at + k] += 0.8f * std::sin(2.0f * 3.14159265f * 80.0f * t) * std::exp(-30.0f * t);
            }
        }
        WriteWavFile(path, samples, rate);
    }

private:
    fs::path m_Root;
    json m_Rows = json::array();
};

struct Outcome {
    int code = -1;
    json summary;
    json save;
    std::vector<json> analytics;
    std::string out;
};

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the binary headless with autoplay and reads back what it left.
inline Outcome PlaySong(const std::string& songArgs, const fs::path& catalog, const fs::path& data, int fps = 60,
                    const std::string& extra = "") {
    fs::path summaryFile = data / "summary.json";
    fs::create_directories(data);
    std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(DRAVO_BINARY) + " --headless --autoplay " + songArgs +
                      " --seed 7 --fps " + std::to_string(fps) + " --data-dir " + data.string() +
                      (catalog.empty() ? "" : " --catalog " + catalog.string()) + " --summary " +
                      summaryFile.string() + " " + extra;
    Outcome r;
    CommandResult run = RunCommand(cmd);
    r.code = run.code;
    r.out = run.out;
    r.summary = json::parse(ReadAll(summaryFile), nullptr, false);
    r.save = json::parse(ReadAll(data / "DravoGame.json"), nullptr, false);
    std::ifstream lines(data / "analytics.jsonl");
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.analytics.push_back(json::parse(line, nullptr, false));
    return r;
}

inline int Count(const Outcome& r, const std::string& event) {
    int n = 0;
    for (const json& e : r.analytics)
        if (e.is_object() && e.value("event", "") == event) ++n;
    return n;
}

}  // namespace wholerun
