// The packaged effect and road-light content agrees with the tables that name it.
#include <set>
#include <string>

#include "PresentationTestSupport.h"
#include "data/GameDataMgr.h"
#include "engine/assets/Template.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "scene/EffectsMgr.h"
#include "scene/FxEntity.h"
#include "scene/MusicLine.h"
#include "scene/RoadLightEntity.h"

using dravo::GameDataMgr;

namespace {

class PresentationContentTest : public PresentationTest {
protected:
    // A missing asset gives an empty string instead of stopping here, so each test asserts that
    // its table has rows. Without that the loops would pass with nothing checked.
    static std::string Text(const std::string& name) {
        auto t = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>(name);
        return t ? t->Text() : std::string();
    }
};

}  // namespace

TEST_F(PresentationContentTest, EveryEffectRowsTemplateLoadsAndEachOfItsParticleSystemsIsColoured) {
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnInitEffectTable(Text("Effect"));
    ASSERT_FALSE(data->EffectTable().empty());
    // Several rows may share a template and differ only in colours. The set makes sure that each
    // template is pooled and checked once, against all the rows that use it.
    std::set<int> templates;
    for (const dravo::NoteEffectTable& row : data->EffectTable()) templates.insert(row.t);
    for (int t : templates) {
        const std::string name = "Fx_" + std::to_string(t);
        SCOPED_TRACE(name);
        // A fresh capture for each template, so that a warning is reported under the name that
        // caused it.
        engine::LogCapture log;
        ASSERT_NE(Pool(name, name, 1), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
        auto* fx = dravo::ObjectPool::Instance()->GetObjectFromPool(name)->GetComponent<dravo::FxEntity>();
        ASSERT_NE(fx, nullptr);
        // An effect without particle systems would pass the loops below unchecked.
        ASSERT_FALSE(fx->parArray.empty());
        for (const dravo::NoteEffectTable& row : data->EffectTable()) {
            if (row.t != t) continue;
            for (engine::ParticleSystem* ps : fx->parArray) {
                const std::string& psName = ps->GetGameObject()->Name();
                const dravo::NoteEffectGradient* entry = nullptr;
                // The entry's name has to contain the particle system's object name, and the first
                // match wins. An entry called "ring_glow" would serve both "ring" and "glow", so
                // renaming an object in a template can leave it uncoloured.
                for (const auto& g : row.gradient)
                    if (!entry && g.name.find(psName) != std::string::npos) entry = &g;
                ASSERT_NE(entry, nullptr) << "row " << row.id << " leaves " << psName << " uncoloured";
                // Exactly two lists are needed, since the second is read below as the colours over
                // a particle's lifetime.
                ASSERT_EQ(entry->ParticleColorList.size(), 2u) << row.id;
                // Every key of the template's gradient is recoloured: the lists reach as far as the keys.
                const engine::Gradient& life = ps->ColorOverLifetime().color.gradient;
                // Colour and alpha keys are counted apart. A gradient with three colour keys and
                // two alpha keys needs three colours and two alphas, and a shorter list would
                // leave the last keys in the template's own colours.
                EXPECT_EQ(entry->ParticleColorList[1].ColorList.size(), life.ColorKeys().size()) << row.id << psName;
                EXPECT_EQ(entry->ParticleColorList[1].AlphaList.size(), life.AlphaKeys().size()) << row.id << psName;
            }
        }
        fx->DestroyObj();
    }
}

TEST_F(PresentationContentTest, EveryThemesRoadLightsNameTwoMaterialsThatLoad) {
    GameDataMgr* data = GameDataMgr::Instance();
    // Both tables are needed: a theme names its road lights by id, and the prop table turns each
    // id into material names.
    data->OnInitGameResTable(Text("game_res"));
    data->OnInitPropTable(Text("Prop"));
    ASSERT_FALSE(data->ResTableList().empty());
    for (const dravo::GameResTable& theme : data->ResTableList()) {
        SCOPED_TRACE(theme.id);
        // The lists are indexed by colour set, so a shorter one would leave a set without its
        // light or its stripe.
        EXPECT_EQ(theme.road_light_id.size(), 3u) << "one light per colour set";
        EXPECT_EQ(theme.music_line_id.size(), 3u);
        for (int id : theme.road_light_id) {
            const dravo::PropTable* prop = data->GetPropTable(id);
            ASSERT_NE(prop, nullptr) << id;
            ASSERT_EQ(prop->matNames.size(), 2u) << id;
            for (const std::string& m : prop->matNames) {
                auto material = engine::AssetLoader::Instance().LoadSync<engine::Material>(m);
                ASSERT_NE(material, nullptr) << m;
                // A fade of the light works through _AlphaScale, and a material without that
                // property would give it nothing to act on.
                EXPECT_TRUE(material->HasProperty("_AlphaScale")) << m;
            }
        }
    }
    // Capturing starts after the materials have loaded, so only warnings from the light's own
    // template count.
    engine::LogCapture log;
    engine::GameObject* light = Load("30003");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    auto* entity = light->GetComponent<dravo::RoadLightEntity>();
    ASSERT_NE(entity, nullptr);
}

TEST_F(PresentationContentTest, TheStripeTemplateCarriesTheStripeShaderAndItsLine) {
    engine::LogCapture log;
    engine::GameObject* line = Load("FX_Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    ASSERT_NE(line->GetComponent<dravo::MusicLine>(), nullptr);
    auto* renderer = line->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The height and colour of the stripe are passed as shader properties, so another shader would
    // draw the mesh without the rise.
    EXPECT_EQ(renderer->SharedMaterial()->ShaderName(), "Custom/Stripe");
    // The shader cuts the stripe at _MaxHeight in the mesh's own height, so the mesh stands on y 0.
    const engine::Bounds b = renderer->GetBounds();
    EXPECT_NEAR(b.Min().y, 0.0f, 1e-5f);
    // The top of the mesh has to match the height of the rise. A taller mesh would stay cut at the
    // top, and a lower one would be fully shown before the rise is over.
    EXPECT_NEAR(b.Max().y, dravo::MusicLine::kRiseHeight, 1e-5f);
}

TEST_F(PresentationContentTest, TheRewardEffectsTemplateHoldsEveryReference) {
    engine::LogCapture log;
    engine::GameObject* root =
        engine::AssetLoader::Instance().LoadSync<engine::Template>("EffectsMgr")->Build(nullptr, "EffectsMgr");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    dravo::EffectsMgr* mgr = dravo::EffectsMgr::Instance();
    // Ties the singleton to the object just built. Otherwise the checks below could look at
    // another instance and say nothing about this template.
    ASSERT_EQ(mgr->GetGameObject(), root);
    for (auto* fx : {mgr->FxDrawCard, mgr->FxSongPackage, mgr->FxRewardSong}) {
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->ActiveSelf()) << fx->Name() << " waits until it is played";
    }
    EXPECT_FALSE(mgr->FxDrawCardList.empty());
    EXPECT_FALSE(mgr->FxSongPackageList.empty());
    EXPECT_FALSE(mgr->FxRewardSongList.empty());
    // The coin and diamond pools are counted only after one step has run, and each must then hold
    // ten objects.
    Steps(1);
    ASSERT_EQ(InPool(mgr->m_GoldName()), 10u);
    ASSERT_EQ(InPool(mgr->m_DiamondName()), 10u);
    for (const std::string& name : {mgr->m_GoldName(), mgr->m_DiamondName()}) {
        // Passing true includes objects that are switched off, as pooled ones are. One object
        // stands for its pool, since all ten are asked for under the same name.
        auto* picture = dravo::ObjectPool::Instance()->Pools().at(name).front()->GetComponentInChildren<engine::Image>(true);
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_NE(picture->GetSprite(), nullptr) << name;
        // A sprite may be present and still have no size, in which case nothing would be seen.
        EXPECT_GT(picture->GetSprite()->NativeSize().x, 0.0f);
    }
}
