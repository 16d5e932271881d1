/*
 * Checks which renderers a RenderScene collects for a camera, and in what order. Each test places
 * boxes or sprites through the fixture's builders, calls Collect, and compares object names with
 * the opaque and transparent lists. Opaque items are grouped by material and then drawn near
 * first, whereas transparent ones go by sorting layer, then order, then far first. The layer order
 * lives outside the scene object, so the fixture clears it before and after each test.
 */
#include "RenderTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/SortingLayers.h"

using namespace engine;

namespace {

class RenderSceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* c = GameObject::Create("Main Camera");
        cam = c->AddComponent<Camera>();
        // The camera stands 10 units back and looks along +z, so a larger z in the tests means
        // further away.
        c->GetTransform().SetPosition({0, 0, -10});
        RenderScene::SetSortingLayerOrder(nullptr);
    }
    void TearDown() override {
        RenderScene::SetSortingLayerOrder(nullptr);
        SortingLayers::Reset();
        RenderTest::TearDown();
    }
    MeshRenderer* Box(const char* name, glm::vec3 pos, std::shared_ptr<Material> mat, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<MeshFilter>()->SetSharedMesh(mesh ? mesh : boxMesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }
    SpriteRenderer* Sprite(const char* name, glm::vec3 pos, const std::string& layer, int order) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        auto* s = o->AddComponent<SpriteRenderer>();
        // The engine:: prefix is needed because the method Sprite of this class hides the type of
        // the same name.
        s->SetSprite(std::make_shared<engine::Sprite>(name, nullptr, SpriteRect{0, 0, 100, 100}));
        s->SetSortingLayerName(layer);
        s->SetSortingOrder(order);
        return s;
    }
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (auto& i : items) out.push_back(i.renderer->Name());
        return out;
    }
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> boxMesh = Primitives::Box();
    RenderScene scene;
};

}  // namespace

TEST_F(RenderSceneTest, OpaqueItemsGroupByMaterialAndDrawNearFirst) {
    auto matA = std::make_shared<Material>("Custom/Unlit/Color", "A");
    auto matB = std::make_shared<Material>("Custom/Unlit/Color", "B");
    Box("B far", {0, 0, 20}, matB);
    Box("A far", {1, 0, 30}, matA);
    Box("B near", {0, 1, 5}, matB);
    Box("A near", {-1, 0, 2}, matA);
    scene.Collect(*cam);
    // Material outranks depth: "A far" at z = 30 comes before "B near" at z = 5. Keeping equal
    // materials together is what brings four items down to two batches.
    EXPECT_EQ(Names(scene.Opaque()), (std::vector<std::string>{"A near", "A far", "B near", "B far"}));
    EXPECT_EQ(scene.OpaqueBatchCount(), 2);
    EXPECT_TRUE(scene.Transparent().empty());
    EXPECT_EQ(scene.Opaque()[0].model, scene.Opaque()[0].renderer->GetTransform().LocalToWorldMatrix());
}

TEST_F(RenderSceneTest, WhatTheCameraCannotSeeIsLeftOut) {
    auto mat = std::make_shared<Material>("Custom/Unlit/Color", "M");
    Box("Seen", {0, 0, 5}, mat);
    Box("Behind", {0, 0, -20}, mat);
    Box("Aside", {500, 0, 5}, mat);
    // It stands straight ahead of the camera, so only its distance can exclude it.
    Box("Too far", {0, 0, 5000}, mat);
    MeshRenderer* off = Box("Disabled", {0, 0, 6}, mat);
    off->SetEnabled(false);
    Box("Hidden object", {0, 0, 7}, mat)->GetGameObject()->SetActive(false);
    MeshRenderer* ui = Box("Other layer", {0, 0, 8}, mat);
    ui->GetGameObject()->SetLayer(5);
    // Clears bit 5 and leaves the others set, so the camera sees each layer except 5.
    cam->SetCullingMask(~(1 << 5));
    GameObject* empty = GameObject::Create("No mesh");
    empty->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    scene.Collect(*cam);
    EXPECT_EQ(Names(scene.Opaque()), std::vector<std::string>{"Seen"});
    // Seven of the eight objects are left out but only four count as culled, so the counter does
    // not cover every reason for skipping one.
    EXPECT_EQ(scene.CulledCount(), 4);
}

TEST_F(RenderSceneTest, TransparentItemsSortByLayerThenOrderThenFarFirst) {
    SortingLayers::SetOrder({"Default", "Front"});
    Sprite("front", {0, 0, 1}, "Front", -5);
    Sprite("order 2", {0, 0, 1}, "Default", 2);
    Sprite("order 0 near", {0, 0, 1}, "Default", 0);
    Sprite("order 0 far", {0, 0, 9}, "Default", 0);
    auto glass = std::make_shared<Material>("Custom_/EnssionCutOut", "Glass");
    Box("glass", {0, 0, 3}, glass);
    auto solid = std::make_shared<Material>("Custom/Unlit/Color", "Solid");
    Box("solid", {0, 0, 3}, solid);
    scene.Collect(*cam);
    // The layer decides first, so "front" draws last despite its order of -5. "order 2" follows
    // the items of order 0, and those run from far to near: z = 9, 3, 1. The glass box is a mesh,
    // yet it sorts among the sprites, with the default layer and order.
    EXPECT_EQ(Names(scene.Transparent()),
              (std::vector<std::string>{"order 0 far", "glass", "order 0 near", "order 2", "front"}));
    EXPECT_EQ(Names(scene.Opaque()), std::vector<std::string>{"solid"});
}

TEST_F(RenderSceneTest, EachSubMeshDrawsWithItsSlot) {
    // Passing false keeps the box and the quad as sub-meshes 0 and 1, so each can take the
    // material of its own slot.
    auto two = CombineMeshes({{Primitives::Box(), glm::mat4(1.0f)}, {Primitives::Quad(), glm::mat4(1.0f)}}, false);
    auto m0 = std::make_shared<Material>("Custom/Unlit/Color", "Body");
    auto m1 = std::make_shared<Material>("Custom/Unlit/Color", "Rim");
    MeshRenderer* r = Box("Two", {0, 0, 4}, m0, two);
    r->SetSharedMaterials({m0, m1});
    MaterialPropertyBlock b;
    b.SetColor("_Color", {1, 0, 0, 1});
    r->SetPropertyBlock(b, 1);
    scene.Collect(*cam);
    ASSERT_EQ(scene.Opaque().size(), 2u);
    // Items are matched by subMesh and not by their place in the list, as sorting by material may
    // put either one first.
    for (auto& item : scene.Opaque()) {
        EXPECT_EQ(item.material, item.subMesh == 0 ? m0.get() : m1.get());
        // The block was set for slot 1 alone, so the item of sub-mesh 0 must carry a null block.
        EXPECT_EQ(item.block != nullptr, item.subMesh == 1);
    }
}
