/*
 * Checks the value types behind clips and particle settings: curves, gradients, and the wrappers
 * that hold either a fixed value or a range. Inputs are built in code or parsed from JSON and then
 * evaluated at chosen times, with no world or component involved. The parsers report bad data
 * through their return value, so the tests assert that result before they use what was parsed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

using namespace engine;

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    // Straight lines join the keys, and outside them the nearest key's value holds. At 1.25 the
    // curve has come a quarter of the way down from 2 to 0, which gives 1.5.
    AnimationCurve line = AnimationCurve::LinearThrough({{0, 0}, {1, 2}, {2, 0}});
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.25f, 1.5f}, {2, 0}, {9, 0}};
    for (const Case& c : cases) EXPECT_NEAR(line.Evaluate(c.t), c.v, 1e-5f) << c.t;

    AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});  // flat tangents ease in and out
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // With both tangents 0 the cubic is 3t² - 2t³, and at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);

    AnimationCurve step;
    // In constant mode a key's value holds until the next key's time, and that time already
    // belongs to the new key.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, 1], [1, 5]], "mode": "constant"})"), step));
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
    AnimationCurve explicitKeys;
    // A bare array of keys is accepted as well. Tangents of 1 equal the slope between the keys, so
    // the cubic becomes a straight line.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"([{"time": 0, "value": 0, "out": 1}, {"time": 1, "value": 1, "in": 1}])"), explicitKeys));
    EXPECT_NEAR(explicitKeys.Evaluate(0.3f), 0.3f, 1e-6f);
    AnimationCurve bad;
    // A key with a time but no value fails the parse, and so does an unknown mode name.
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0]])"), bad));
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, 1]], "mode": "wobbly"})"), bad));
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    // Alpha reaches 0 at 0.5, halfway along the colour keys. At 0.25 the colour is therefore a
    // quarter of the way to blue while alpha is already at half.
    g.SetKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    struct Case {
        float t;
        Color c;
    } cases[] = {{0, {1, 0, 0, 1}}, {0.25f, {0.75f, 0, 0.25f, 0.5f}}, {0.5f, {0.5f, 0, 0.5f, 0}}, {1, {0, 0, 1, 0}}, {2, {0, 0, 1, 0}}};
    for (const Case& c : cases) {
        Color e = g.Evaluate(c.t);
        EXPECT_NEAR(e.r, c.c.r, 1e-6f) << c.t;
        EXPECT_NEAR(e.b, c.c.b, 1e-6f) << c.t;
        EXPECT_NEAR(e.a, c.c.a, 1e-6f) << c.t;
    }
    g.SetMode(GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.25f).b, 1.0f);  // the key at or after the time

    std::vector<GradientColorKey> many;
    // The times run downwards from 1 to 0. Cutting to eight before sorting would leave 2/9 as the
    // smallest time instead of 0.
    for (int i = 0; i < 10; ++i) many.push_back({Color::White(), (9 - i) / 9.0f});
    g.SetKeys(many, {});
    EXPECT_EQ(g.ColorKeys().size(), 8u);
    EXPECT_EQ(g.ColorKeys().front().time, 0.0f);  // sorted before cutting
    // An empty alpha list still leaves one key, so alpha can be evaluated.
    EXPECT_EQ(g.AlphaKeys().size(), 1u);
}

TEST(GradientTest, ParticleColourSettingsFromData) {
    MinMaxGradient one;
    // A plain string is one colour at any time. Its last two hex digits are alpha: 80 is 128 of
    // 255.
    ASSERT_TRUE(MinMaxGradient::FromJson("#FF000080", one));
    EXPECT_EQ(one.mode, ParticleSystemGradientMode::Color);
    EXPECT_NEAR(one.Evaluate(0.7f).a, 128 / 255.0f, 1e-6f);

    MinMaxGradient grad;
    ASSERT_TRUE(MinMaxGradient::FromJson(
        nlohmann::json::parse(R"({"mode": "Gradient", "colorKeys": [[0, "white"], [1, "black"]], "alphaKeys": [[0, 1], [1, 0]]})"), grad));
    EXPECT_EQ(grad.mode, ParticleSystemGradientMode::Gradient);
    Color mid = grad.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);

    MinMaxGradient two;
    ASSERT_TRUE(MinMaxGradient::FromJson(nlohmann::json::parse(R"({"mode": "TwoColors", "min": "black", "max": [1, 1, 1]})"), two));
    // The second argument picks the point between the two colours, so 0.25 from black to white
    // gives 0.25.
    EXPECT_NEAR(two.Evaluate(0, 0.25f).g, 0.25f, 1e-6f);
    MinMaxGradient bad;
    // One unknown colour name fails the whole gradient.
    EXPECT_FALSE(MinMaxGradient::FromJson(nlohmann::json::parse(R"({"mode": "Gradient", "colorKeys": [[0, "nocolour"]]})"), bad));

    MinMaxCurve range;
    // Two numbers form a range, and the factor 0.5 gives 1 + 0.5 * (3 - 1) = 2.
    ASSERT_TRUE(MinMaxCurve::FromJson(nlohmann::json::parse("[1, 3]"), range));
    EXPECT_FLOAT_EQ(range.Evaluate(0, 0.5f), 2.0f);
}
