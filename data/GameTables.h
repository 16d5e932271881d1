#pragma once
// Records of the configuration tables: themes, scenes, platform colours, props, effects,
// stripe colours and the game configuration. Per-colour lists hold one entry per colour index.
#include <cstdint>
#include <string>
#include <vector>

#include "data/JsonRead.h"

namespace dravo {

struct BaseTable {
    int32_t id = 0;
};

struct GameResTable : BaseTable {
    int32_t scene_id = 0;
    int32_t normal_note_id = 0;
    int32_t long_note_id = 0;
    int32_t barrier_note_id = 0;
    int32_t color_type = 0;
    std::vector<int32_t> normal_note_fx_id;
    std::vector<int32_t> long_note_fx_id;
    std::vector<int32_t> note_actor_fx_id;
    std::vector<int32_t> note_unbelievable_fx_id;
    std::vector<int32_t> road_light_id;
    int32_t anim_type = 0;
    std::vector<int32_t> note_accent_fx_id;
    std::vector<int32_t> music_line_id;
};

struct ChangeColor {
    std::string objName;
    std::vector<std::string> matList;
    std::vector<float> colorList;
};

struct SceneRenderSettings {
    std::vector<float> skyBoxColor;
    std::vector<float> fogColor;  // at most 4; a missing entry counts as 1
    float fogEndDistance = 0;
    float fogStartDistance = 0;
    float haloStrength = 0;
    std::vector<ChangeColor> changeList;

    // Entry i of fogColor, 1 when absent.
    float FogComponent(size_t i) const { return i < fogColor.size() ? fogColor[i] : 1.0f; }
};

struct SceneResTable : BaseTable {
    std::vector<SceneRenderSettings> renderSettings;
};

struct NoteColor {
    std::vector<float> showColor;          // 3 or 4 entries; alpha 1 when 3
    std::vector<float> showEmissionColor;  // same layout
};

struct NoteTable : BaseTable {
    std::vector<NoteColor> NoteList;
    std::vector<NoteColor> NoteClickList;
    std::string PedalRoundMat;
};

struct PropTable : BaseTable {
    int32_t t = 0;
    std::string matName;
    std::vector<std::string> matNames;
};

struct NoteParticleColor {
    int32_t State = 0;  // 0 one colour, 1 a gradient
    std::vector<std::string> ColorList;
    std::vector<float> AlphaList;
};

struct NoteEffectGradient {
    std::string name;
    std::vector<NoteParticleColor> ParticleColorList;
};

struct NoteEffectTable : BaseTable {
    std::vector<NoteEffectGradient> gradient;
    int32_t t = 0;
    std::string TexName;
    float StartRotation = 0;
};

struct ColorData {
    float r = 0, g = 0, b = 0, a = 0;
};

struct LineData {
    int32_t key = 0;
    ColorData data;
};

struct ColorLineData {
    std::vector<LineData> data;
    bool hasData = false;  // false until the stripe colours have been read
};

struct GameConfigTable {
    int32_t default_scene = 0;
    int32_t diamond_bonus = 0;
};

// RGBA of a 3- or 4-entry colour list; alpha 1 when only three are given, 0 for missing ones.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba ColorFromList(const std::vector<float>& c);

// Parsers of one row or object.
GameResTable ParseGameResTable(const jsonread::Json& j);
SceneResTable ParseSceneResTable(const jsonread::Json& j);
NoteTable ParseNoteTable(const jsonread::Json& j);
PropTable ParsePropTable(const jsonread::Json& j);
NoteEffectTable ParseNoteEffectTable(const jsonread::Json& j);
ColorLineData ParseColorLineData(const jsonread::Json& j);
GameConfigTable ParseGameConfigTable(const jsonread::Json& j);

}  // namespace dravo
