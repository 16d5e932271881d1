/*
 * Turns JSON objects into the table records, one function for each kind of record. The row parsers
 * read plain fields through the jsonread helpers and pass nested arrays to the static parsers
 * above them, so a scene row pulls in its render settings and those their colour changes. Nothing
 * is rejected here: a field that is missing or unusable takes its default and the record is still
 * returned.
 */
#include "data/GameTables.h"

namespace dravo {
using namespace jsonread;

// Fills channels by position and leaves the rest at the Rgba defaults: {0.2, 0.4} becomes r 0.2, g
// 0.4, b 0, a 1. Entries past the fourth are ignored.
Rgba ColorFromList(const std::vector<float>& c) {
    Rgba out;
    if (c.size() > 0) out.r = c[0];
    if (c.size() > 1) out.g = c[1];
    if (c.size() > 2) out.b = c[2];
    if (c.size() > 3) out.a = c[3];
    return out;
}

// A row without a usable id is kept with id 0. That equals the initial m_CurGameResTableId, so the
// first random draw passes over such a row unless it is the only one.
GameResTable ParseGameResTable(const Json& j) {
    GameResTable r;
    r.id = Int(j, "id");
    r.scene_id = Int(j, "scene_id");
    r.normal_note_id = Int(j, "normal_note_id");
    r.long_note_id = Int(j, "long_note_id");
    r.barrier_note_id = Int(j, "barrier_note_id");
    r.color_type = Int(j, "color_type");
    r.normal_note_fx_id = IntList(j, "normal_note_fx_id");
    r.long_note_fx_id = IntList(j, "long_note_fx_id");
    r.note_actor_fx_id = IntList(j, "note_actor_fx_id");
    r.note_unbelievable_fx_id = IntList(j, "note_unbelievable_fx_id");
    r.road_light_id = IntList(j, "road_light_id");
    r.anim_type = Int(j, "anim_type");
    r.note_accent_fx_id = IntList(j, "note_accent_fx_id");
    r.music_line_id = IntList(j, "music_line_id");
    return r;
}

static ChangeColor ParseChangeColor(const Json& j) {
    ChangeColor c;
    c.objName = Str(j, "objName");
    c.matList = StrList(j, "matList");
    c.colorList = FloatList(j, "colorList");
    return c;
}

static SceneRenderSettings ParseRenderSettings(const Json& j) {
    SceneRenderSettings s;
    s.skyBoxColor = FloatList(j, "skyBoxColor");
    s.fogColor = FloatList(j, "fogColor");
    // Cuts extra entries but does not pad a short list. Padding would add zeros, and FogComponent
    // would then return 0 where it should report 1 for a missing entry.
    if (s.fogColor.size() > 4) s.fogColor.resize(4);
    s.fogEndDistance = Float(j, "fogEndDistance");
    s.fogStartDistance = Float(j, "fogStartDistance");
    s.haloStrength = Float(j, "haloStrength");
    s.changeList = RecordList<ChangeColor>(j, "changeList", ParseChangeColor);
    return s;
}

SceneResTable ParseSceneResTable(const Json& j) {
    SceneResTable r;
    r.id = Int(j, "id");
    r.renderSettings = RecordList<SceneRenderSettings>(j, "renderSettings", ParseRenderSettings);
    return r;
}

static NoteColor ParseNoteColor(const Json& j) {
    NoteColor c;
    c.showColor = FloatList(j, "showColor");
    c.showEmissionColor = FloatList(j, "showEmissionColor");
    return c;
}

// Entries of the two colour lists that are not objects are dropped and later ones move up: an
// object, a null and an object give two colours, the last at index 1. A table must therefore hold
// a real object for each colour index.
NoteTable ParseNoteTable(const Json& j) {
    NoteTable r;
    r.id = Int(j, "id");
    r.NoteList = RecordList<NoteColor>(j, "NoteList", ParseNoteColor);
    r.NoteClickList = RecordList<NoteColor>(j, "NoteClickList", ParseNoteColor);
    r.PedalRoundMat = Str(j, "PedalRoundMat");
    return r;
}

PropTable ParsePropTable(const Json& j) {
    PropTable r;
    r.id = Int(j, "id");
    r.t = Int(j, "t");
    r.matName = Str(j, "matName");
    r.matNames = StrList(j, "matNames");
    return r;
}

// A missing State reads as 0, the single colour case. ColorList and AlphaList are read
// independently, so their lengths may differ.
static NoteParticleColor ParseParticleColor(const Json& j) {
    NoteParticleColor c;
    c.State = Int(j, "State");
    c.ColorList = StrList(j, "ColorList");
    c.AlphaList = FloatList(j, "AlphaList");
    return c;
}

static NoteEffectGradient ParseGradient(const Json& j) {
    NoteEffectGradient g;
    g.name = Str(j, "name");
    g.ParticleColorList = RecordList<NoteParticleColor>(j, "ParticleColorList", ParseParticleColor);
    return g;
}

NoteEffectTable ParseNoteEffectTable(const Json& j) {
    NoteEffectTable r;
    r.id = Int(j, "id");
    r.gradient = RecordList<NoteEffectGradient>(j, "gradient", ParseGradient);
    r.t = Int(j, "t");
    r.TexName = Str(j, "TexName");
    r.StartRotation = Float(j, "StartRotation");
    return r;
}

static LineData ParseLineData(const Json& j) {
    LineData l;
    l.key = Int(j, "key");
    // Without a data object the colour stays at zero in all four channels. Alpha is 0 here too,
    // unlike in Rgba, so a row has to state its a value to be opaque.
    if (const Json* d = Find(j, "data"); d && d->is_object()) {
        l.data.r = Float(*d, "r");
        l.data.g = Float(*d, "g");
        l.data.b = Float(*d, "b");
        l.data.a = Float(*d, "a");
    }
    return l;
}

// The root is an object holding the rows under data, not a bare array like the list tables.
// hasData is set even when that list is missing or empty, so it means read, not filled.
ColorLineData ParseColorLineData(const Json& j) {
    ColorLineData c;
    c.data = RecordList<LineData>(j, "data", ParseLineData);
    c.hasData = true;
    return c;
}

// A missing key gives 0, not the fallback that OnGetGameConfigTable uses for an unreadable file. A
// default_scene of 0 leads to a random theme.
GameConfigTable ParseGameConfigTable(const Json& j) {
    GameConfigTable g;
    g.default_scene = Int(j, "default_scene");
    g.diamond_bonus = Int(j, "diamond_bonus");
    return g;
}

}  // namespace dravo
