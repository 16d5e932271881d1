/*
 * Follows material values from the defaults a shader declares, through what is set on a material,
 * to what one renderer finally uses. Renderers share materials by pointer. Asking a renderer for
 * its own material swaps an instance into the slot, while a property block overrides values and
 * leaves the material alone. The later tests build the same objects from JSON files, component
 * data and templates, and check that sharing still holds there.
 */
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

using namespace engine;

using MaterialTest = RenderTest;

// The table ties each shader to the property names that must exist in it, so renaming or dropping
// a property in a shader file fails here with the shader's name in the trace.
TEST_F(MaterialTest, PackagedShadersDeclareThePropertiesTheGameWrites) {
    struct Case {
        const char* shader;
        std::vector<const char*> properties;
    } cases[] = {
        {"Custom/Unlit/Color", {"_Color", "_SnowColor", "_Snow"}},
        {"Custom_/EnssionCutOut", {"_AlphaScale", "_Color", "_EmissionColor", "_MainTex", "_EmissionTex"}},
        {"Custom/Sky", {"_TintColor"}},
        {"Custom/Stripe", {"_StripeColor", "_MaxHeight"}},
        {"Custom/Platform", {"_MainTex"}},
        {"Custom/Unlit/Transparent", {"_AlphaScale"}},
        {"Particles/Additive", {"_TintColor", "_MainTex"}},
        {"Sprites/Default", {"_MainTex", "_Color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        // This is an assertion and not an expectation because the following lines dereference what
        // Find returns.
        ASSERT_TRUE(ShaderLibrary::Exists(c.shader));
        auto info = ShaderLibrary::Find(c.shader);
        EXPECT_FALSE(info->source.empty());
        for (const char* p : c.properties) EXPECT_TRUE(info->HasProperty(p)) << p;
    }
    EXPECT_EQ(ShaderLibrary::Find("Custom_/EnssionCutOut")->renderQueue, kRenderQueueTransparent);
    EXPECT_EQ(ShaderLibrary::Find("Custom/Unlit/Color")->renderQueue, kRenderQueueGeometry);
}

TEST_F(MaterialTest, NewMaterialsStartFromTheShaderDefaults) {
    Material m("Custom_/EnssionCutOut", "Backdrop_Mat");
    EXPECT_FLOAT_EQ(m.GetFloat("_AlphaScale"), 1.0f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    // Declared and set are different things: _MainTex exists as a property while its texture is
    // still null.
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(m.IsTransparent());
    // A float that was never declared reads as 0, so HasProperty is the way to tell a missing
    // property from one that holds 0.
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Nothing"), 0.0f);
    // An unknown shader still carries what is set on it.
    Material odd("No/Such/Shader");
    odd.SetFloat("_X", 2.0f);
    EXPECT_FLOAT_EQ(odd.GetFloat("_X"), 2.0f);
    // With no known shader to supply a queue, the material falls back to the geometry queue.
    EXPECT_EQ(odd.RenderQueue(), kRenderQueueGeometry);
}

TEST_F(MaterialTest, AnInstanceChangesAloneAndTheSharedMaterialStays) {
    auto shared = std::make_shared<Material>("Custom/Unlit/Color", "Builiding");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // The first GetMaterial call clones the shared material and puts the clone into the slot.
    // Later calls find the instance there and return the same pointer, so it can be kept and
    // written to.
    Material* own = ra->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Name(), "Builiding (Instance)");
    EXPECT_EQ(ra->GetMaterial(), own);  // the same instance every time
    EXPECT_TRUE(ra->IsInstance(0));
    EXPECT_NE(own->InstanceId(), shared->InstanceId());
    own->SetColor("_Color", {1, 0, 0, 1});

    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(rb->SharedMaterial(), shared);
    // The slot now holds the instance, so SharedMaterial returns that too and no longer the
    // material that was assigned.
    EXPECT_EQ(ra->SharedMaterial().get(), own);
    // Giving the slot a shared material again ends the instance.
    ra->SetSharedMaterial(shared);
    EXPECT_FALSE(ra->IsInstance(0));
}

TEST_F(MaterialTest, PropertyBlocksOverrideOneRendererWithoutCopying) {
    auto shared = std::make_shared<Material>("Custom_/EnssionCutOut", "Light");
    GameObject* o = GameObject::Create("Road");
    auto* r = o->AddComponent<MeshRenderer>();
    // Both slots hold the same material, so differences between slot 0 and slot 1 further down can
    // come only from the blocks.
    r->SetSharedMaterials({shared, shared});
    // A property can be addressed by this integer ID or by its name. The first block is written
    // with the ID, the slot block by name and then read back by ID.
    static const int alpha = ShaderProperty::ToID("_AlphaScale");

    MaterialPropertyBlock block;
    // GetPropertyBlock fills the caller's block, which comes back empty when the renderer has
    // none.
    r->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetFloat(alpha, 0.25f);
    r->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(0, alpha), 0.25f);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(1, alpha), 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat(alpha), 1.0f);
    EXPECT_FALSE(r->IsInstance(0));
    // Values the block does not hold come from the material.
    EXPECT_EQ(r->EffectiveColor(0, ShaderProperty::ToID("_Color")), Color::White());

    // A block for one slot replaces the renderer-wide one there.
    MaterialPropertyBlock slot;
    slot.SetColor("_Color", {0, 1, 0, 1});
    r->SetPropertyBlock(slot, 1);
    EXPECT_EQ(r->EffectiveColor(1, ShaderProperty::ToID("_Color")), (Color{0, 1, 0, 1}));
    // The two blocks are not merged. The slot block holds no _AlphaScale, so slot 1 falls through
    // to the material's 1.0 and not to the renderer-wide 0.25, which still applies to slot 0.
    EXPECT_FLOAT_EQ(r->EffectiveFloat(1, alpha), 1.0f);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(0, alpha), 0.25f);

    // Changing the block afterwards changes nothing until it is set again.
    block.SetFloat(alpha, 0.75f);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(0, alpha), 0.25f);
}

TEST_F(MaterialTest, TextureOffsetsAndCopies) {
    // 2 x 2 pixels of four bytes each make the 16 bytes.
    auto tex = std::make_shared<Texture>("Grid", 2, 2, std::vector<uint8_t>(16, 255));
    Material m("Custom_/EnssionCutOut", "Road");
    m.SetTexture("_MainTex", tex);
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
    EXPECT_EQ(m.MainTexture(), tex);
    // The copy shares the texture object but has its own offsets, so resetting the offset on the
    // copy must not reach m.
    Material copy(m);
    copy.SetTextureOffset("_MainTex", {0, 0});
    EXPECT_EQ(copy.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
    Material other("Custom_/EnssionCutOut");
    // Copying properties into an existing material has to bring the texture offsets along as well
    // as the textures and values.
    other.CopyPropertiesFromMaterial(m);
    EXPECT_EQ(other.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
}

TEST_F(MaterialTest, MaterialsLoadByNameFromJsonFiles) {
    auto root = ScratchRoot();
    std::filesystem::create_directories(root / "materials");
    // The materials written below name a packaged shader, so the shader files are put under the
    // same root.
    std::filesystem::copy(DRAVO_TEST_ASSETS "/shaders", root / "shaders");
    // Colours may be HTML text or an array of channels, and the queue given here takes precedence
    // over the shader's own.
    std::ofstream(root / "materials" / "Builiding_01.json")
        << R"({"shader": "Custom/Unlit/Color", "colors": {"_Color": "#336699", "_SnowColor": [1, 1, 1, 0.5]},
              "floats": {"_Snow": 0.3}, "renderQueue": 2100})";
    std::ofstream(root / "materials" / "Broken.json") << R"({"shader": "Custom/Unlit/Color", "colors": {"_Color": "nope"}})";
    ShaderLibrary::Reset();

    auto m = AssetLoader::Instance().LoadSync<Material>("Builiding_01");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Name(), "Builiding_01");
    EXPECT_EQ(m->ShaderName(), "Custom/Unlit/Color");
    EXPECT_EQ(m->GetColor("_Color").ToHtmlStringRGB(), "336699");
    EXPECT_FLOAT_EQ(m->GetColor("_SnowColor").a, 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Snow"), 0.3f);
    EXPECT_EQ(m->RenderQueue(), 2100);
    // Renderers built from data that name the same material share one.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->Deserialize(nlohmann::json::parse(R"({"material": "Builiding_01"})"));
    // The single "material" key and the "materials" list must lead to the same object, which the
    // pointer comparison below checks.
    rb->Deserialize(nlohmann::json::parse(R"({"materials": ["Builiding_01"]})"));
    ASSERT_NE(ra->SharedMaterial(), nullptr);
    EXPECT_EQ(ra->SharedMaterial(), rb->SharedMaterial());

    LogCapture log;
    // One bad colour fails the whole load: the result is null, not a material with a default in
    // that place, and the log names the property.
    EXPECT_EQ(AssetLoader::Instance().LoadSync<Material>("Broken"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("colour _Color does not parse"));
}

TEST_F(MaterialTest, TemplatesBuildRenderersWithTheirMaterials) {
    // Materials are described inline here, by shader and values, instead of by the name of a file.
    // Colours can again be names or hex text: the 80 at the end of the icon's colour is an alpha
    // of 128 / 255.
    ASSERT_TRUE(AssetLoader::Instance().RegisterTemplate("Pedal", R"({
        "name": "Pedal",
        "components": [
            {"type": "MeshFilter", "mesh": {"primitive": "Cylinder", "radius": 0.5, "height": 0.1, "segments": 12}},
            {"type": "MeshRenderer", "sortingOrder": 3,
             "materials": [{"shader": "Custom/Platform", "name": "NoteMat"},
                           {"shader": "Custom/Unlit/Color", "colors": {"_Color": "red"}}]}
        ],
        "children": [{"name": "Icon", "components": [{"type": "SpriteRenderer", "color": "#FFFFFF80", "sortingOrder": 5}]}]
    })"));
    GameObject* pedal = AssetLoader::Instance().LoadSync<Template>("Pedal")->Instantiate();
    auto* r = pedal->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->MaterialCount(), 2);
    EXPECT_EQ(r->SharedMaterial()->Name(), "NoteMat");
    EXPECT_EQ(r->SharedMaterials()[1]->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(r->SortingOrder(), 3);
    // The renderer takes its mesh from the MeshFilter on the same object, so the cylinder's height
    // of 0.1 appears as the y size of the renderer's bounds.
    ASSERT_NE(r->RenderMesh(), nullptr);
    EXPECT_NEAR(r->GetBounds().Size().y, 0.1f, 1e-5f);
    auto* icon = pedal->GetTransform().Find("Icon")->GetGameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->GetColor().a, 128 / 255.0f, 1e-6f);

    // A copy shares the materials and the mesh, and asks for its own instances separately.
    GameObject* copy = Instantiate(*pedal);
    auto* rc = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->SharedMaterial(), r->SharedMaterial());
    // GetMaterial creates an instance for the copy at this point, so the 0 goes there and the
    // template object's material keeps its 1.0.
    rc->GetMaterial()->SetFloat("_AlphaScale", 0.0f);
    EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("_AlphaScale"), 1.0f);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), pedal->GetComponent<MeshFilter>()->SharedMesh());
}
