/*
 * Keeps the settings as one JSON object in memory, loaded on first use. Getters look up their key
 * and fall back to a default when the value is missing or of the wrong type. SetValue changes only
 * the document, and nothing reaches the disk until Save. Values given for this start are held
 * outside the document, so they win over stored ones without being written.
 */
#include "data/DravoSettings.h"

#include <algorithm>

#include "core/AppPaths.h"
#include "data/SaveFile.h"
#include "engine/log/Log.h"

namespace dravo {

std::optional<BeatDetectorKind> ParseBeatDetectorKind(const std::string& text) {
    if (text == "classic") return BeatDetectorKind::Classic;
    if (text == "precise") return BeatDetectorKind::Precise;
    return std::nullopt;
}

const char* BeatDetectorKindName(BeatDetectorKind kind) {
    return kind == BeatDetectorKind::Precise ? "precise" : "classic";
}

std::string DravoSettings::FilePath() { return AppPaths::DataFolder() + "/" + kFileName; }

void DravoSettings::Reload() {
    // Set before reading, so a missing or unreadable file is not tried again at every access.
    m_Loaded = true;
    // A bad offset in the newly read file is logged anew.
    m_OffsetWarned = false;
    m_Document = nlohmann::json::object();
    SaveFile file(FilePath());
    // With exceptions off, bad text gives a discarded value instead of throwing. An array or a
    // bare number is refused too, since settings are looked up by key.
    std::string text = file.Load([](std::string_view t) {
        auto j = nlohmann::json::parse(t, nullptr, false);
        return !j.is_discarded() && j.is_object();
    });
    if (text.empty()) return;
    m_Document = nlohmann::json::parse(text, nullptr, false);
    if (m_Document.is_discarded() || !m_Document.is_object()) m_Document = nlohmann::json::object();
}

void DravoSettings::EnsureLoaded() {
    if (!m_Loaded) Reload();
}

bool DravoSettings::Save() {
    // Without this, a Save before any other access would write an empty object over the stored
    // settings.
    EnsureLoaded();
    SaveFile file(FilePath());
    return file.Write(m_Document.dump(2) + "\n");
}

BeatDetectorKind DravoSettings::BeatDetector() {
    if (m_StartBeatDetector) return *m_StartBeatDetector;
    EnsureLoaded();
    auto it = m_Document.find(kBeatDetectorKey);
    if (it == m_Document.end() || !it->is_string()) return BeatDetectorKind::Classic;
    std::optional<BeatDetectorKind> kind = ParseBeatDetectorKind(it->get<std::string>());
    if (!kind) {
        engine::Log::Warning(std::string("Unknown beat detector in ") + kFileName + "; the classic one is used");
        return BeatDetectorKind::Classic;
    }
    return *kind;
}

void DravoSettings::SetBeatDetector(BeatDetectorKind kind) { SetValue(kBeatDetectorKey, BeatDetectorKindName(kind)); }

const nlohmann::json& DravoSettings::Document() {
    EnsureLoaded();
    return m_Document;
}

void DravoSettings::SetValue(const std::string& key, nlohmann::json value) {
    EnsureLoaded();
    m_Document[key] = std::move(value);
}

}  // namespace dravo

namespace dravo {

int DravoSettings::AudioOffsetMs() {
    if (m_StartAudioOffset) return *m_StartAudioOffset;
    EnsureLoaded();
    auto it = m_Document.find(kAudioOffsetKey);
    if (it == m_Document.end()) return 0;
    if (it->is_number()) {
        double ms = it->get<double>();
        // Half is added away from zero before the cast truncates: 12.6 becomes 13 and -12.6
        // becomes -13. A number out of range falls through to the warning.
        if (ms >= -kMaxAudioOffsetMs && ms <= kMaxAudioOffsetMs) return static_cast<int>(ms < 0 ? ms - 0.5 : ms + 0.5);
    }
    if (!m_OffsetWarned) {
        engine::Log::Warning(std::string("The audio offset in ") + kFileName + " is not a number of milliseconds within " +
                             std::to_string(kMaxAudioOffsetMs) + "; 0 is used");
        m_OffsetWarned = true;
    }
    return 0;
}

void DravoSettings::SetAudioOffsetMs(int ms) {
    // Clamping differs from reading: 1500 set here is stored as 1000, while 1500 found in the file
    // reads as 0.
    SetValue(kAudioOffsetKey, std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

std::optional<std::pair<int, int>> DravoSettings::WindowSize() {
    EnsureLoaded();
    auto w = m_Document.find(kWindowWidthKey);
    auto h = m_Document.find(kWindowHeightKey);
    if (w == m_Document.end() || h == m_Document.end() || !w->is_number_integer() || !h->is_number_integer())
        return std::nullopt;
    // Read as 64 bits so that the range test sees the stored number: 4294968096 would narrow to
    // 800 in a 32-bit int and pass.
    long long ww = w->get<long long>(), hh = h->get<long long>();
    if (ww < kMinWindowSide || hh < kMinWindowSide || ww > kMaxWindowSide || hh > kMaxWindowSide) return std::nullopt;
    return std::make_pair(static_cast<int>(ww), static_cast<int>(hh));
}

void DravoSettings::SetWindowSize(int width, int height) {
    // A minimised or squeezed window is not a size to come back to.
    if (width < kMinWindowSide || height < kMinWindowSide) return;
    // Cut to the upper bound, since WindowSize rejects anything larger.
    SetValue(kWindowWidthKey, std::min(width, kMaxWindowSide));
    SetValue(kWindowHeightKey, std::min(height, kMaxWindowSide));
}

bool DravoSettings::Flag(const char* key) {
    EnsureLoaded();
    auto it = m_Document.find(key);
    // Only a JSON true counts; a missing key, 1 or "true" in quotes reads as off.
    return it != m_Document.end() && it->is_boolean() && it->get<bool>();
}

bool DravoSettings::FullScreen() { return Flag(kFullScreenKey); }
bool DravoSettings::VSync() { return Flag(kVSyncKey); }

}  // namespace dravo
