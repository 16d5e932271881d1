#include "data/DravoSettings.h"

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
    m_Loaded = true;
    m_Document = nlohmann::json::object();
    SaveFile file(FilePath());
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
