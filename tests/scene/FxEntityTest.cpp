/*
 * Checks the component on a pooled note effect, which colours its particle systems from a table
 * row and sends itself back to its pool. A test fills a pool from a template, takes a copy out,
 * then either prepares it with a row or plays it. Both ways start a timer that returns the copy,
 * after a short fixed wait when prepared and after the effect's own length when played. The tests
 * step fixed time and count the pool to see exactly when that happens.
 */
#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "data/GameTables.h"
#include "engine/anim/ParticleSystem.h"
#include "scene/FxEntity.h"

using dravo::FxEntity;
using dravo::NoteEffectGradient;
using dravo::NoteEffectTable;
using dravo::NoteParticleColor;
using engine::Color;
using engine::GameObject;
using engine::MinMaxGradient;
using engine::ParticleSystem;
using engine::ParticleSystemGradientMode;

namespace {

// A text that does not parse fails the test at once, so a typing mistake in an expected colour is
// not taken for a fault in the colouring.
Color Html(const char* text) {
    Color c;
    EXPECT_TRUE(Color::TryParseHtmlString(text, c)) << text;
    return c;
}

// Alpha is left out on purpose: the gradients keep it in keys of their own, which the tests check
// separately.
void ExpectRgb(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
}

// The leading number is the gradient mode: 0 stands for one colour, and 1 below for a gradient
// with its colour and alpha lists.
NoteParticleColor OneColour(const char* c) { return {0, {c}, {}}; }
NoteParticleColor Gradient(std::vector<std::string> colours, std::vector<float> alphas) {
    return {1, std::move(colours), std::move(alphas)};
}

class FxEntityTest : public PresentationTest {
protected:
    // An empty pool gives null here, so callers check the result before using it.
    FxEntity* Take(const std::string& pool) {
        GameObject* o = dravo::ObjectPool::Instance()->GetObjectFromPool(pool);
        return o ? o->GetComponent<FxEntity>() : nullptr;
    }
    static ParticleSystem* System(FxEntity* fx, const std::string& name) {
        for (ParticleSystem* ps : fx->parArray)
            if (ps->GetGameObject()->Name() == name) return ps;
        return nullptr;
    }
};

}  // namespace

TEST_F(FxEntityTest, TheRowColoursEachParticleSystemFromItsTemplateColours) {
    ASSERT_NE(Pool("Fx_1", "70101", 2), nullptr);
    FxEntity* fx = Take("70101");
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->parArray.size(), 3u);
    EXPECT_FLOAT_EQ(fx->waittime, 0.0f) << "no animator";

    // Each entry carries two settings, the first for the start colour and the second for the
    // colour over lifetime.
    NoteEffectTable row;
    row.id = 70101;
    row.t = 1;
    // An entry whose name contains the particle system's name serves it.
    row.gradient.push_back(NoteEffectGradient{
        "Flash_Big",
        {OneColour("#CAF7FF"), Gradient({"#FF0000", "not a colour"}, {0.75f})}});
    // Both ways a list can mismatch are covered: a start colour that does not parse, and four
    // alphas for a template that has three alpha keys.
    row.gradient.push_back(NoteEffectGradient{"Sparks", {OneColour("nonsense"), Gradient({"#00FF00"}, {0.5f, 0.4f, 0.3f, 0.2f})}});
    row.gradient.push_back(NoteEffectGradient{"Ring", {Gradient({"#0000FF"}, {}), {3, {"#123456"}, {}}}});
    fx->OnInit(&row);

    ParticleSystem* flash = System(fx, "Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->Main().startColor.mode, ParticleSystemGradientMode::Color);
    ExpectRgb(flash->Main().startColor.color, Html("#CAF7FF"), "one colour replaced");
    const MinMaxGradient& flashLife = flash->ColorOverLifetime().color;
    EXPECT_EQ(flashLife.mode, ParticleSystemGradientMode::Gradient);
    // The row replaces values inside the template's keys and leaves their number alone. Of two
    // colours the second does not parse, and of two alphas only the first is given, so the second
    // key keeps its own values in both.
    ASSERT_EQ(flashLife.gradient.ColorKeys().size(), 2u);
    ExpectRgb(flashLife.gradient.ColorKeys()[0].color, Html("#FF0000"), "key 0 replaced");
    ExpectRgb(flashLife.gradient.ColorKeys()[1].color, Color::White(), "a text that does not parse keeps the key");
    ASSERT_EQ(flashLife.gradient.AlphaKeys().size(), 2u);
    EXPECT_FLOAT_EQ(flashLife.gradient.AlphaKeys()[0].alpha, 0.75f);
    EXPECT_FLOAT_EQ(flashLife.gradient.AlphaKeys()[1].alpha, 0.0f) << "beyond the list the template's alpha stays";

    ParticleSystem* sparks = System(fx, "Sparks");
    ASSERT_NE(sparks, nullptr);
    ExpectRgb(sparks->Main().startColor.color, Color::White(), "an unparsable one colour is left as it was");
    const auto& sparkAlpha = sparks->ColorOverLifetime().color.gradient.AlphaKeys();
    ASSERT_EQ(sparkAlpha.size(), 3u) << "alphas stop where the template's keys end";
    EXPECT_FLOAT_EQ(sparkAlpha[0].alpha, 0.5f);
    // The third alpha is the last one used; the fourth value, 0.2, has no key to go to and is
    // dropped.
    EXPECT_FLOAT_EQ(sparkAlpha[2].alpha, 0.3f);

    ParticleSystem* ring = System(fx, "Ring");
    ASSERT_NE(ring, nullptr);
    // A start colour switched to a gradient takes the template's gradient with its keys replaced.
    EXPECT_EQ(ring->Main().startColor.mode, ParticleSystemGradientMode::Gradient);
    ExpectRgb(ring->Main().startColor.gradient.ColorKeys()[0].color, Html("#0000FF"), "start gradient key 0");
    // Another mode only changes the mode.
    EXPECT_EQ(static_cast<int>(ring->ColorOverLifetime().color.mode), 3);
    ExpectRgb(ring->ColorOverLifetime().color.gradient.ColorKeys()[0].color, Color::White(), "mode 3 keeps colours");
}

// The systems are coloured in the order Flash, Sparks, Ring, and the first without an entry ends
// the loop. Ring keeps its template colours although the row has an entry for it.
TEST_F(FxEntityTest, AParticleSystemWithoutAnEntryStopsTheColouringThere) {
    ASSERT_NE(Pool("Fx_1", "70102", 1), nullptr);
    FxEntity* fx = Take("70102");
    ASSERT_NE(fx, nullptr);
    NoteEffectTable row;
    row.id = 70102;
    row.gradient.push_back(NoteEffectGradient{"Flash", {OneColour("#FF0000"), Gradient({"#FF0000"}, {})}});
    // No entry for "Sparks"; "Ring" has one but comes after it.
    row.gradient.push_back(NoteEffectGradient{"Ring", {OneColour("#00FF00"), Gradient({"#00FF00"}, {})}});
    fx->OnInit(&row);
    ExpectRgb(System(fx, "Flash")->Main().startColor.color, Html("#FF0000"), "before the gap");
    ExpectRgb(System(fx, "Sparks")->Main().startColor.color, Color::White(), "the gap");
    ExpectRgb(System(fx, "Ring")->Main().startColor.color, Color::White(), "after the gap: template colours");
    // Five steps of 0.02 s make the tenth of a second after which a prepared copy goes home, so
    // stopping the colouring early must not skip the timer.
    Steps(5);
    EXPECT_EQ(InPool("70102"), 1u) << "still sent back to its pool";
}

TEST_F(FxEntityTest, PreparedCopiesGoBackToTheirPoolAfterATenthOfASecond) {
    ASSERT_NE(Pool("Fx_2", "70201", 2), nullptr);
    NoteEffectTable row;
    row.id = 70201;
    FxEntity* a = Take("70201");
    FxEntity* b = Take("70201");
    ASSERT_TRUE(a && b);
    a->OnInit(&row);
    b->OnInit(&row);
    // After four steps, 0.08 s, both copies must still be out; the fifth step reaches 0.1 s and
    // returns them together.
    Steps(4);
    EXPECT_EQ(InPool("70201"), 0u);
    Steps(1);
    EXPECT_EQ(InPool("70201"), 2u);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());

    // A row of another table is refused: nothing is coloured and nothing is scheduled.
    FxEntity* c = Take("70201");
    // The handler accepts rows of different tables, so it has to check the kind of row before
    // reading it as a note effect.
    dravo::PropTable wrong;
    wrong.id = 30003;
    c->OnInit(&wrong);
    Steps(10);
    // One of the two copies was taken and never went back: ten steps are twice the usual wait, so
    // no timer was started.
    EXPECT_EQ(InPool("70201"), 1u);
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
}

TEST_F(FxEntityTest, APlayedEffectReturnsAfterItsClipOrAfterThreeAndAHalfTenths) {
    struct Case {
        const char* templateName;
        int stepsOut;  // fixed steps of 0.02 s it stays out of the pool
    };
    // 0.35 s is 17.5 steps (returned on the 18th); the accent effect's animator clip lasts 0.8 s.
    for (const Case& c : {Case{"Fx_1", 18}, Case{"Fx_3", 40}}) {
        SCOPED_TRACE(c.templateName);
        // A pool for each template keeps the counts of the two cases apart.
        const std::string pool = std::string("pool_") + c.templateName;
        ASSERT_NE(Pool(c.templateName, pool, 1), nullptr);
        FxEntity* fx = Take(pool);
        ASSERT_NE(fx, nullptr);
        fx->OnPlayAnim();
        for (ParticleSystem* ps : fx->parArray) EXPECT_TRUE(ps->IsPlaying()) << ps->GetGameObject()->Name();
        // Checking one step before and then at the expected step pins the return to a single step.
        // For the clip of 0.8 s that is 0.8 / 0.02 = 40.
        Steps(c.stepsOut - 1);
        EXPECT_EQ(InPool(pool), 0u);
        Steps(1);
        EXPECT_EQ(InPool(pool), 1u);
        for (ParticleSystem* ps : fx->parArray) {
            // A returned copy must be stopped and hold no particles, or leftovers would show up
            // the next time it is taken from the pool.
            EXPECT_FALSE(ps->IsPlaying());
            EXPECT_EQ(ps->ParticleCount(), 0);
        }
    }
}

TEST_F(FxEntityTest, TheAccentEffectWaitsForItsAnimatorClip) {
    ASSERT_NE(Pool("Fx_3", "70301", 1), nullptr);
    FxEntity* fx = Take("70301");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->m_Animator, nullptr);
    // The wait is already known once the copy is taken, before anything is played; it is the
    // clip's length, where an effect without an animator has 0.
    EXPECT_FLOAT_EQ(fx->waittime, 0.8f);
    EXPECT_EQ(fx->m_AnimName, "Fx");
}

TEST_F(FxEntityTest, AnEffectReturnedEarlyIsNotFiledTwice) {
    ASSERT_NE(Pool("Fx_1", "70103", 2), nullptr);
    FxEntity* fx = Take("70103");
    fx->OnPlayAnim();
    fx->DestroyObj();  // its platform went back first
    EXPECT_EQ(InPool("70103"), 2u);
    // Twenty steps are 0.4 s, past the 0.35 s timer that playing started. If the timer filed the
    // copy again the count would be 3, and one object could be handed out twice.
    Steps(20);
    EXPECT_EQ(InPool("70103"), 2u) << "the timer finds it already home";
}
