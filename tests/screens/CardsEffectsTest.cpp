// The card draws' effects in the game's own effects template: where their particles and flying
// diamonds are on the canvas (over the card they decorate), that the canvas draws them after the
// panel they play over, and that they are gone once they end.
#include <gtest/gtest.h>

#include <algorithm>

#include "CardsSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"
#include "core/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "scene/EffectsMgr.h"
#include "scene/SceneComponentTypes.h"
#include "scene/UiParticles.h"

using namespace dravo;
using screentest::CardsTest;

namespace {

class CardsEffectsTest : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        RegisterSceneComponentTypes();
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("EffectsMgr");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->Build(nullptr, "EffectsMgr"), nullptr);
        fx = EffectsMgr::Instance();
        ASSERT_NE(fx, nullptr);
        Step();  // the pools of flying items
    }

    // The live particles of an effect, as the canvas places them, with how many systems have some.
    struct Live {
        std::vector<glm::vec2> points;
        int systems = 0;
        size_t vertices = 0;  // what the canvas is given to draw
    };
    static Live LiveParticles(const std::vector<engine::ParticleSystem*>& systems) {
        Live live;
        for (engine::ParticleSystem* ps : systems) {
            if (!ps->GetGameObject()->ActiveInHierarchy() || ps->ParticleCount() == 0) continue;
            auto* drawer = ps->GetGameObject()->GetComponent<UiParticles>();
            if (!drawer) continue;
            ++live.systems;
            for (const engine::Particle& p : ps->Particles()) live.points.push_back(glm::vec2(drawer->WorldPosition(p)));
            engine::UiMeshData mesh;
            drawer->ModifiedMesh(mesh);
            live.vertices += mesh.vertices.size();
            EXPECT_FALSE(ps->GetRenderer()->Enabled()) << "the cameras would draw it behind the panels";
        }
        return live;
    }
    static bool Inside(const engine::GameObject* part, const std::vector<glm::vec2>& points) {
        const engine::RectTransform* rect = engine::RectTransform::Of(part);
        return rect && std::all_of(points.begin(), points.end(), [rect](glm::vec2 p) { return rect->ContainsWorldPoint(p); });
    }
    // Whether the canvases draw `front` after `back`'s canvas: in front of it.
    static bool DrawnAfter(const engine::GameObject* front, const engine::GameObject* back) {
        const std::vector<engine::Canvas*> order = engine::Canvas::SortedCanvases();
        auto at = [&order](const engine::GameObject* o) {
            const engine::Canvas* c = engine::Canvas::Find(o)->SortingCanvas();
            return std::find(order.begin(), order.end(), c) - order.begin();
        };
        return at(front) > at(back);
    }
    std::vector<engine::GameObject*> Flying() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : fx->FlySpace()->Children())
            if (t->GetGameObject()->ActiveInHierarchy()) out.push_back(t->GetGameObject());
        return out;
    }

    EffectsMgr* fx = nullptr;
};

}  // namespace

TEST_F(CardsEffectsTest, AFullMeterSparklesOverItsCardButtonInFrontOfTheSongListUntilTheDraw) {
    SaveData().totalNoteNum = 200;
    OpenHome();
    auto* meter = engine::UIDriver::Find("DrawCardItem")->GetComponent<DrawCardItem>();
    ASSERT_TRUE(meter->IsGlowing());
    Run(0.3f);
    EXPECT_FALSE(fx->FxDrawCard->ActiveSelf()) << "the particles wait half a second";
    Run(0.5f);
    ASSERT_TRUE(fx->FxDrawCard->ActiveInHierarchy());
    engine::GameObject* button = meter->m_ShowCardsBtn->GetGameObject();
    const Live live = LiveParticles(fx->FxDrawCardList);
    EXPECT_EQ(live.systems, static_cast<int>(fx->FxDrawCardList.size())) << "every part of the effect is alive";
    EXPECT_GT(live.vertices, 0u);
    EXPECT_TRUE(Inside(button, live.points)) << "over the card button";
    EXPECT_TRUE(DrawnAfter(fx->FxDrawCard, button)) << "in front of the song list";

    // The list moved: the particles follow the button.
    auto* header = engine::RectTransform::Of(engine::UIDriver::Find("Header"));
    ASSERT_NE(header, nullptr);
    header->SetAnchoredPosition(header->AnchoredPosition() + glm::vec2(0.0f, 60.0f));
    engine::Canvas::ForceUpdateCanvases();
    EventManager::OnMusicListScrolled.BroadCastEvent();
    Run(0.2f);
    EXPECT_TRUE(Inside(button, LiveParticles(fx->FxDrawCardList).points));

    // The draw spends the notes: the glow and its particles are gone, in the panel's place.
    ASSERT_TRUE(Tap(meter->m_ShowCardsBtn));
    Run(0.1f);
    EXPECT_FALSE(meter->IsGlowing());
    EXPECT_FALSE(fx->FxDrawCard->ActiveInHierarchy());
    EXPECT_EQ(LiveParticles(fx->FxDrawCardList).systems, 0);
}

TEST_F(CardsEffectsTest, ThePackageCardBurstsOverItsCardInFrontOfThePanelUntilItCloses) {
    OpenHome();
    auto panel = Draw(2);
    ASSERT_EQ(panel->CardType(), GlobalEnum::CardType::SongPackage);
    Run(0.4f);
    ASSERT_TRUE(fx->FxSongPackage->ActiveInHierarchy());
    engine::GameObject* card = engine::UIDriver::Find("PackageFrame");
    ASSERT_NE(card, nullptr);
    const Live live = LiveParticles(fx->FxSongPackageList);
    EXPECT_EQ(live.systems, static_cast<int>(fx->FxSongPackageList.size()));
    EXPECT_GT(live.vertices, 0u);
    EXPECT_TRUE(Inside(card, live.points)) << "over the package card";
    EXPECT_TRUE(DrawnAfter(fx->FxSongPackage, card)) << "in front of the card panel";

    panel->Close();
    Step(2);
    EXPECT_FALSE(fx->FxSongPackage->ActiveInHierarchy());
    EXPECT_EQ(LiveParticles(fx->FxSongPackageList).systems, 0);
}

TEST_F(CardsEffectsTest, TheDiamondCardsDiamondsFlyFromTheCardToTheCounterInFrontOfThePanelAndChimeThere) {
    engine::AssetLoader::Instance().Register(engine::AssetKind::AudioClip, "sound8",
                                             std::make_shared<engine::AudioClip>("sound8", 1000, 1, std::vector<float>(3000, 0.1f)));
    OpenHome();  // the card panel opens over it, as from the meter
    auto panel = Draw(0);
    ASSERT_EQ(panel->CardType(), GlobalEnum::CardType::Diamonds);
    const int before = SaveData().diamond;
    Run(0.16f);
    const std::vector<engine::GameObject*> flying = Flying();
    ASSERT_EQ(flying.size(), 5u);
    engine::GameObject* card = cards->DiamondCard[3];
    std::vector<glm::vec2> starts;
    for (engine::GameObject* o : flying) starts.push_back(glm::vec2(o->GetTransform().Position()));
    EXPECT_TRUE(Inside(card, starts)) << "from the unopened card";
    EXPECT_TRUE(DrawnAfter(flying.front(), card)) << "in front of the card panel";

    // Each lands on the counter a second after it left; the save has them by then, with their chime.
    const int sounding = SoundsPlaying();
    Run(1.05f);
    const glm::vec2 counter = glm::vec2(cards->DiamondRect->GetTransform().Position());
    EXPECT_LT(glm::distance(glm::vec2(flying.front()->GetTransform().Position()), counter), 1.0f);
    Run(0.1f);
    EXPECT_EQ(SaveData().diamond, before + CardsPanel::kFirstDiamonds);
    EXPECT_EQ(SoundsPlaying(), sounding + 1) << "sound8";
    Run(1.0f);
    EXPECT_TRUE(Flying().empty()) << "all back in the pool";
    EXPECT_EQ(ObjectPool::Instance()->Pools().at(fx->m_DiamondName()).size(), static_cast<size_t>(EffectsMgr::kFlyPoolSize));
}
