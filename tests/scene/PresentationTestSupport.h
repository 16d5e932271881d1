#pragma once
// The repository's assets with the render, animation and presentation components registered, and
// frames of exactly one fixed step so that timer tasks and tweens advance together.
#include <string>

#include "AssetTestSupport.h"
#include "core/ObjectPool.h"
#include "core/ResourceMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiTemplateTypes.h"
#include "scene/SceneComponentTypes.h"

class PresentationTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        engine::RegisterUiTemplateTypes();
        dravo::RegisterSceneComponentTypes();
    }
    // n frames of one fixed step (0.02 s) each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::World::Instance().Frame(engine::kFixedStepTicks);
    }
    // The template object of a packaged template, renamed as its pool key, pooled n times.
    static engine::GameObject* Pool(const std::string& templateName, const std::string& poolName, int n) {
        engine::GameObject* t = Load(templateName);
        if (!t) return nullptr;
        t->SetName(poolName);
        dravo::ObjectPool::Instance()->CreatePool(t, n);
        return t;
    }
    // A template object as the game gets it: through the asset loader, a few frames later.
    static engine::GameObject* Load(const std::string& templateName) {
        engine::GameObject* got = nullptr;
        bool done = false;
        dravo::ResourceMgr::GetManager(dravo::GlobalEnum::LoadType::Resource)
            ->LoadAsset<engine::GameObject>(
                templateName,
                [&](engine::GameObject* g) {
                    got = g;
                    done = true;
                },
                false, engine::Action<>::FromLambda([&] { done = true; }));
        for (int i = 0; i < 10 && !done; ++i) engine::World::Instance().Frame(engine::kFixedStepTicks);
        return got;
    }
    static size_t InPool(const std::string& name) {
        auto& pools = dravo::ObjectPool::Instance()->Pools();
        auto it = pools.find(name);
        return it == pools.end() ? 0 : it->second.size();
    }
};
