#pragma once
// The player's settings that are not part of the save (the beat detector for device songs, and
// room for others), kept in DravoSettings.json beside the save. The whole file is read and
// written back, so keys this build does not know survive. A file that does not parse is kept
// aside and the defaults are used.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"

namespace dravo {

enum class BeatDetectorKind { Classic, Precise };

// "classic" or "precise"; nothing for any other text.
std::optional<BeatDetectorKind> ParseBeatDetectorKind(const std::string& text);
const char* BeatDetectorKindName(BeatDetectorKind kind);

class DravoSettings : public SingletonData<DravoSettings> {
public:
    static constexpr const char* kFileName = "DravoSettings.json";
    static constexpr const char* kBeatDetectorKey = "beatDetector";

    static std::string FilePath();  // in the data folder

    // Read from the file on first use; Reload reads it again.
    void Reload();
    // Writes the whole document; false (and logged) when it could not be written.
    bool Save();

    // The detector in use: this start's choice when there is one, else the stored one.
    BeatDetectorKind BeatDetector();
    // Stored (and saved with the next Save); a stored text this build does not know reads as classic.
    void SetBeatDetector(BeatDetectorKind kind);
    // For this start only (the command line); never written.
    void SetBeatDetectorForThisStart(std::optional<BeatDetectorKind> kind) { m_StartBeatDetector = kind; }

    // The document as read, for settings owned elsewhere.
    const nlohmann::json& Document();
    void SetValue(const std::string& key, nlohmann::json value);

private:
    void EnsureLoaded();

    bool m_Loaded = false;
    nlohmann::json m_Document = nlohmann::json::object();
    std::optional<BeatDetectorKind> m_StartBeatDetector;
};

}  // namespace dravo
