/*
 * Raises a stripe by enabling its mesh and tweening _MaxHeight, and colours it from the line data
 * of the current colour index. Events drive it between OnEnable and OnDisable; enabling and a
 * retry both run OnInit, which hides the stripe at height zero until it is next played.
 */
#include "scene/MusicLine.h"

#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "scene/DevicePerformanceEvaluator.h"

namespace dravo {

void MusicLine::Awake() {
    m_Mesh = GetGameObject()->GetComponent<engine::MeshRenderer>();
    m_Material = m_Mesh ? m_Mesh->GetMaterial() : nullptr;
    _StripeColor = engine::ShaderProperty::ToID("_StripeColor");
    _MaxHeight = engine::ShaderProperty::ToID("_MaxHeight");
    // False makes the play and colour handlers return early, so the mesh stays hidden as OnInit
    // left it.
    iscanchange = !DevicePerformanceEvaluator::IsLowEndDevice();
}

void MusicLine::OnEnable() {
    EventManager::OnPlayMusicLineNotify.AddEventHandler(engine::MakeAction<&MusicLine::OnPlayMusicLineNotify>(this));
    EventManager::OnGameRetryNotity.AddEventHandler(engine::MakeAction<&MusicLine::OnGameRetryNotity>(this));
    EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&MusicLine::OnChangeColor>(this));
    OnInit();
}

// Mirrors OnEnable handler for handler, so no event calls a disabled component.
void MusicLine::OnDisable() {
    EventManager::OnPlayMusicLineNotify.RemoveEventHandler(engine::MakeAction<&MusicLine::OnPlayMusicLineNotify>(this));
    EventManager::OnGameRetryNotity.RemoveEventHandler(engine::MakeAction<&MusicLine::OnGameRetryNotity>(this));
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&MusicLine::OnChangeColor>(this));
    m_Rise.Kill();
}

void MusicLine::OnDestroy() { m_Rise.Kill(); }

void MusicLine::OnInit() {
    // A rise still under way would lift the hidden line again.
    m_Rise.Kill();
    if (m_Mesh) m_Mesh->SetEnabled(false);
    if (m_Material) m_Material->SetFloat(_MaxHeight, 0.0f);
}

void MusicLine::OnPlayMusicLineNotify() {
    if (!iscanchange || !m_Mesh || !m_Material) return;
    m_Mesh->SetEnabled(true);
    m_Rise.Kill();
    engine::Material* material = m_Material;
    const int id = _MaxHeight;
    // The start height is read from the material: after OnInit it climbs from 0 to 1.2 in 3
    // seconds. The lambdas hold a raw material pointer, which is why OnDisable and OnDestroy kill
    // the tween.
    m_Rise = engine::Tweens::To([material, id] { return material->GetFloat(id); },
                                [material, id](float v) { material->SetFloat(id, v); }, kRiseHeight, kRiseTime)
                 .SetTarget(this);
}

void MusicLine::OnChangeColor() {
    if (!iscanchange) return;
    GameDataMgr* data = GameDataMgr::Instance();
    const GameResTable* row = data->GetGameResTableById(data->CurGameResTableId());
    if (!row) return;
    mGameResTable = *row;
    const int index = data->ColorIndex();
    // A row with two line ids accepts index 0 and 1; beyond that the stripe keeps its colour.
    if (index < 0 || index >= static_cast<int>(row->music_line_id.size())) return;
    const LineData* line = data->GetLineData(row->music_line_id[static_cast<size_t>(index)]);
    if (!line) return;
    LineColor = engine::Color{line->data.r, line->data.g, line->data.b, line->data.a};
    if (m_Material) m_Material->SetColor(_StripeColor, LineColor);
}

}  // namespace dravo
