#pragma once
// The player's settings that are not part of the save (the beat detector for device songs, the
// audio offset, the window's size, full screen and vertical sync), kept in DravoSettings.json beside the save. The whole file is read and
// written back, so keys this build does not know survive. A file that does not parse is kept
// aside and the defaults are used.
#include <optional>
#include <string>
#include <utility>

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

    static constexpr const char* kAudioOffsetKey = "audioOffsetMs";
    static constexpr const char* kWindowWidthKey = "windowWidth";
    static constexpr const char* kWindowHeightKey = "windowHeight";
    static constexpr const char* kFullScreenKey = "fullScreen";
    static constexpr const char* kVSyncKey = "verticalSync";
    // Offsets past this are not a speaker's delay but a mistake: they read as 0.
    static constexpr int kMaxAudioOffsetMs = 1000;
    static constexpr int kMinWindowSide = 64;
    static constexpr int kMaxWindowSide = 16384;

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

    // How late the player hears the music, in milliseconds (negative: early). This start's value
    // (the command line) when there is one, else the stored one; a stored value that is not a
    // number or lies past kMaxAudioOffsetMs reads as 0 (and is logged once).
    int AudioOffsetMs();
    void SetAudioOffsetMs(int ms);  // clamped to the range, saved with the next Save
    void SetAudioOffsetForThisStart(std::optional<int> ms) { m_StartAudioOffset = ms; }

    // The window's remembered size in points, or nothing (first start, or not a sane size).
    std::optional<std::pair<int, int>> WindowSize();
    void SetWindowSize(int width, int height);
    bool FullScreen();
    void SetFullScreen(bool on) { SetValue(kFullScreenKey, on); }
    bool VSync();  // off unless the player turned it on
    void SetVSync(bool on) { SetValue(kVSyncKey, on); }

    // The document as read, for settings owned elsewhere.
    const nlohmann::json& Document();
    void SetValue(const std::string& key, nlohmann::json value);

private:
    void EnsureLoaded();

    bool m_Loaded = false;
    nlohmann::json m_Document = nlohmann::json::object();
    bool Flag(const char* key);
    std::optional<BeatDetectorKind> m_StartBeatDetector;
    std::optional<int> m_StartAudioOffset;
    bool m_OffsetWarned = false;
};

}  // namespace dravo
