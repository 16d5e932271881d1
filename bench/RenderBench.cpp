// Gathering and sorting what a camera sees: 2000 renderers (meshes over a handful of shared materials,
// sprites over a few sorting orders), standing still and with every transform moving each frame (so
// every bounds box is computed again). Also one frame of a busy particle system.
#include <benchmark/benchmark.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Times RenderScene::Collect over a world of renderers, first with all transforms at rest and then
// with each one shifted before the pass, and times Tick on one full particle system. Build resets
// the shared World, fills it and hands back raw pointers to the camera and the transforms; they
// are used only before the reset that ends the benchmark. Build runs outside the timed loops.
struct Scene {
    Camera* camera = nullptr;
    std::vector<Transform*> moving;
};

Scene Build(int count) {
    Log::SetConsoleEnabled(false);
    World::Instance().Reset();
    Camera::SetFallbackScreenSize(576, 1024);
    Scene s;
    GameObject* cam = GameObject::Create("Main Camera");
    s.camera = cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 5, -20});
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 8; ++i) mats.push_back(std::make_shared<Material>("Custom/Unlit/Color", "M" + std::to_string(i)));
    auto box = Primitives::Box(), ring = Primitives::Ring(), cyl = Primitives::Cylinder(0.5f, 0.1f, 24);
    std::shared_ptr<Mesh> meshes[] = {box, ring, cyl};
    auto sprite = std::make_shared<Sprite>("s", nullptr, SpriteRect{0, 0, 64, 64});
    // x runs from -10 to 9 and y from 0 to 6, while the integer division moves z one step deeper
    // every 20 objects. Object 45 stands at (-5, 3, 2), and 2000 objects reach z 99.
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("r");
        // A road-like spread, most of it in view.
        o->GetTransform().SetPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i % 7), static_cast<float>(i / 20)});
        // Every fourth object is a sprite, so 2000 objects give 500 sprites and 1500 meshes. Since
        // 4 and 5 share no factor, the sprites spread evenly over the five sorting orders.
        if (i % 4 == 3) {
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprite);
            sr->SetSortingOrder(i % 5);
        } else {
            o->AddComponent<MeshFilter>()->SetSharedMesh(meshes[i % 3]);
            o->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[static_cast<size_t>(i) % mats.size()]);
        }
        s.moving.push_back(&o->GetTransform());
    }
    return s;
}

void BM_CollectAndSort(benchmark::State& state) {
    Scene s = Build(static_cast<int>(state.range(0)));
    RenderScene scene;
    for (auto _ : state) {
        scene.Collect(*s.camera);
        benchmark::DoNotOptimize(scene.Opaque().data());
    }
    // The counters are read after the loop and describe the last Collect; nothing moves here, so
    // the earlier passes saw the same scene.
    state.counters["opaque"] = static_cast<double>(scene.Opaque().size());
    state.counters["transparent"] = static_cast<double>(scene.Transparent().size());
    state.counters["batches"] = scene.OpaqueBatchCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Instance().Reset();
}
BENCHMARK(BM_CollectAndSort)->Arg(2000);

void BM_CollectAndSortMoving(benchmark::State& state) {
    Scene s = Build(static_cast<int>(state.range(0)));
    RenderScene scene;
    float step = 0.0f;
    for (auto _ : state) {
        step += 0.01f;
        // The shift grows with each frame and is never zero, so no frame finds a transform where
        // it was. The first shift is 0.00001 and 1000 frames add up to about 5 units. These calls
        // lie inside the timed loop and are part of the figure.
        for (Transform* t : s.moving) t->Translate({0, 0, -step * 0.001f});
        scene.Collect(*s.camera);
        benchmark::DoNotOptimize(scene.Opaque().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Instance().Reset();
}
BENCHMARK(BM_CollectAndSortMoving)->Arg(2000);

void BM_ParticleFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Instance().Reset();
    GameObject* o = GameObject::Create("Fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Main().maxParticles = static_cast<int>(state.range(0));
    ps->Main().startLifetime = 1e9f;  // outlives any number of iterations
    ps->Main().gravityModifier = 0.1f;
    // With no steady emission the particles come only from the Emit burst below, which is as large
    // as maxParticles.
    ps->Emission().rateOverTime = 0.0f;
    ps->Rewind(false);
    ps->Play(false);
    ps->Emit(static_cast<int>(state.range(0)));
    for (auto _ : state) ps->Tick(1.0f / 60.0f);
    state.counters["particles"] = ps->ParticleCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Instance().Reset();
}
BENCHMARK(BM_ParticleFrame)->Arg(1000);

}  // namespace
