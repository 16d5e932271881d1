/*
 * Builds scene objects from JSON templates and checks their tree, poses, component fields and
 * moment of waking. Text is parsed into a Template, Instantiate turns its nodes into objects with
 * components found by type name in the registry, and ToJson leads back to JSON. A live object can
 * be copied too, which follows its present state rather than the template it came from. Most tests
 * share the TestCube template and a probe component that notes what it sees when it wakes.
 */
#include <string>

#include "AssetTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Not registered under a type name here, so a copy has no way to rebuild it.
class CodeMade : public Component {};

// Stands in for the UI's rect transform: keeps the rect fields it was built from.
class RectProbe : public Component {
public:
    explicit RectProbe(const nlohmann::json& fields) : fields(fields) {}
    nlohmann::json fields;
};

}  // namespace

using TemplateTest = AssetTest;

TEST_F(TemplateTest, InstantiateBuildsTheTreeAndWakesItWhenComplete) {
    auto tmpl = AssetLoader::Instance().LoadSync<Template>("TestCube");
    ASSERT_NE(tmpl, nullptr);
    Transform* parent = &GameObject::Create("Parent")->GetTransform();
    // An offset parent separates local from world pose: had the template's position been applied
    // as a world one, the local x would be -9 instead of 1.
    parent->SetLocalPosition({10, 0, 0});
    GameObject* cube = tmpl->Instantiate(parent);

    EXPECT_EQ(cube->Name(), "TestCube(Clone)");
    EXPECT_EQ(cube->GetTransform().GetParent(), parent);
    EXPECT_EQ(cube->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));  // local pose, as in the template
    // In a right-handed system a quarter turn about y carries +x to -z, so the rotated axis should
    // be (0, 0, -1).
    glm::vec3 right = cube->GetTransform().LocalRotation() * glm::vec3(1, 0, 0);  // 90 degrees about y
    EXPECT_NEAR(right.x, 0.0f, 1e-5f);
    EXPECT_NEAR(right.z, -1.0f, 1e-5f);
    EXPECT_EQ(cube->GetTransform().LocalScale(), glm::vec3(2));
    ASSERT_EQ(cube->GetTransform().ChildCount(), 2);

    auto* body = cube->GetComponent<TemplateProbe>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->label, "body");
    EXPECT_EQ(body->awakes, 1);
    // Components must wake after the whole tree and their fields are in place. Woken as soon as it
    // was added, this one could see missing children or an unset value.
    EXPECT_EQ(body->childrenAtAwake, 2);  // woke with its children in place
    EXPECT_EQ(body->valueAtAwake, 7);

    // Find accepts a path of names and also reaches inactive objects.
    Transform* light = cube->GetTransform().Find("Top/Light");
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->GetGameObject()->ActiveSelf());
    GameObject* label = cube->GetTransform().Find("Label")->GetGameObject();
    EXPECT_EQ(label->Layer(), World::NameToLayer("UI"));
    EXPECT_EQ(cube->GetTransform().Find("Top")->GetGameObject()->GetComponent<TemplateProbe>()->value, 1);
}

TEST_F(TemplateTest, UnknownComponentTypeIsSkippedWithAWarning) {
    ASSERT_TRUE(AssetLoader::Instance().RegisterTemplate(
        "Odd", R"({"name":"Odd","components":[{"type":"NoSuchThing"},{"type":"TemplateProbe","value":3}]})"));
    LogCapture log;
    GameObject* odd = AssetLoader::Instance().LoadSync<Template>("Odd")->Instantiate();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown component type NoSuchThing on Odd(Clone), skipped"));
    // The unknown entry is dropped alone; the one listed after it is still built with its fields.
    ASSERT_EQ(odd->Components().size(), 1u);
    EXPECT_EQ(odd->GetComponent<TemplateProbe>()->value, 3);
}

TEST_F(TemplateTest, JsonRoundTripKeepsEveryField) {
    auto tmpl = AssetLoader::Instance().LoadSync<Template>("TestCube");
    ASSERT_NE(tmpl, nullptr);
    nlohmann::json once = tmpl->ToJson();
    // "x" is a fallback name and must lose to the name held in the JSON, hence TestCube below.
    auto again = Template::Parse(once.dump(), "x");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ToJson(), once);
    EXPECT_EQ(again->Name(), "TestCube");
    EXPECT_TRUE(once["children"][1].contains("rect"));
    EXPECT_EQ(once["components"][0]["value"], 7);
}

TEST_F(TemplateTest, MalformedTemplatesAreRefusedWithAReason) {
    // The cases fail at different stages: text that is not JSON, valid JSON of the wrong kind, a
    // component without a type, and a vector with two numbers. The reason is matched as a
    // substring, so the rest of the wording may change.
    struct Case {
        const char* json;
        const char* why;
    } cases[] = {
        {"{not json", "syntax"},
        {"[1,2]", "a node must be a JSON object"},
        {R"({"components":[{"value":1}]})", "a component needs a \"type\" text"},
        {R"({"transform":{"position":[1,2]}})", "position must be [x, y, z]"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Template::Parse(c.json, "T", &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.json << " -> " << error;
    }
    // An empty object is a valid template, and its name then comes from the second argument.
    auto unnamed = Template::Parse("{}", "Fallback");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->Root().name, "Fallback");
}

TEST_F(TemplateTest, RectFieldsBecomeARectTransformWhenOneIsRegistered) {
    ComponentRegistry::Register<RectProbe>("RectTransform");
    GameObject* cube = AssetLoader::Instance().LoadSync<Template>("TestCube")->Instantiate();
    // The registry is shared, so the type is taken out again before the first ASSERT, which could
    // leave the test early and keep it registered for others.
    ComponentRegistry::Unregister("RectTransform");
    auto* rect = cube->GetTransform().Find("Label")->GetGameObject()->GetComponent<RectProbe>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fields["sizeDelta"], nlohmann::json::array({120, 30}));
    // The root node has no rect fields and so gets no rect component, even while the type is
    // registered.
    EXPECT_EQ(cube->GetComponent<RectProbe>(), nullptr);
}

TEST_F(TemplateTest, CopyOfAnObjectRebuildsItsSubtreeAndComponents) {
    GameObject* original = AssetLoader::Instance().LoadSync<Template>("TestCube")->Instantiate();
    original->GetTransform().SetLocalPosition({5, 5, 5});
    original->SetTag("Note");
    original->AddComponent<CodeMade>();
    // Added to the live object and unknown to the template: the copy's three children are the
    // template's two plus this one.
    GameObject::Create("Extra", &original->GetTransform());

    LogCapture log;
    // Placed under the original: the copy must not copy itself.
    GameObject* copy = Instantiate(*original, &original->GetTransform());
    EXPECT_TRUE(log.ContainsSubstring("cannot be copied"));
    // The suffix is added to the live name, which already ends in (Clone).
    EXPECT_EQ(copy->Name(), "TestCube(Clone)(Clone)");
    EXPECT_EQ(copy->Tag(), "Note");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(5));
    EXPECT_EQ(copy->GetTransform().ChildCount(), 3);
    // The three children from before plus the copy itself, which was placed here.
    EXPECT_EQ(original->GetTransform().ChildCount(), 4);
    EXPECT_EQ(copy->GetComponent<CodeMade>(), nullptr);
    auto* probe = copy->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->childrenAtAwake, 3);
    EXPECT_FALSE(copy->GetTransform().Find("Top/Light")->GetGameObject()->ActiveSelf());

    // An inactive original gives an inactive copy whose components have not woken.
    original->SetActive(false);
    GameObject* sleeping = Instantiate(*original);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(sleeping->GetComponent<TemplateProbe>()->awakes, 0);
}
