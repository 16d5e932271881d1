/*
 * Checks how facts about a device become a low, mid or high performance class. Rules on the
 * processor and model names come first, and a score from the hardware facts decides otherwise.
 * Most of the checks pass the facts in by hand, so their results do not depend on the machine; the
 * last test asks about the machine it runs on.
 */
#include <gtest/gtest.h>

#include "scene/DevicePerformanceEvaluator.h"

using dravo::DevicePerformanceEvaluator;
using PC = DevicePerformanceEvaluator::PerformanceClass;

namespace {

DevicePerformanceEvaluator::DeviceFacts Strong() {
    DevicePerformanceEvaluator::DeviceFacts f;
    f.systemMemoryMB = 6000;
    f.cpuCount = 8;
    f.graphicsMemoryMB = 2000;
    f.graphicsVersion = "OpenGL ES 3.2 V@0502.0";
    f.computeShaders = true;
    f.instancing = true;
    return f;
}

}  // namespace

TEST(DevicePerformanceEvaluatorTest, NamesDecideBeforeTheScore) {
    struct Case {
        const char* processor;
        const char* model;
        const char* brand;
        PC expected;
    } cases[] = {
        {"Qualcomm Snapdragon 888", "Galaxy J7", "samsung", PC::HighEnd},  // processor rule first
        {"MediaTek MT6765", "Pro Max", "x", PC::LowEnd},
        {"unknown", "Redmi Note 12", "xiaomi", PC::HighEnd},
        {"unknown", "Galaxy J2", "samsung", PC::LowEnd},
    };
    for (const Case& c : cases) {
        // Hardware that would score the other way: the names must win.
        auto f = c.expected == PC::HighEnd ? DevicePerformanceEvaluator::DeviceFacts{} : Strong();
        // The names are filled in last because the line above replaces the whole set of facts.
        f.processor = c.processor;
        f.model = c.model;
        f.brand = c.brand;
        EXPECT_EQ(DevicePerformanceEvaluator::Evaluate(f), c.expected) << c.processor << " " << c.model;
    }
}

TEST(DevicePerformanceEvaluatorTest, TheHardwareScoreDecidesOtherwise) {
    auto strong = Strong();
    strong.buildInfoRead = false;
    EXPECT_EQ(DevicePerformanceEvaluator::HardwareScore(strong), 10);
    EXPECT_EQ(DevicePerformanceEvaluator::Evaluate(strong), PC::HighEnd);
    // Four facts are lowered while compute shaders and instancing stay on, which takes the score
    // from 10 down to 2.
    auto weak = strong;
    weak.systemMemoryMB = 3000;
    weak.cpuCount = 4;
    weak.graphicsMemoryMB = 512;
    weak.graphicsVersion = "OpenGL ES 2.0";
    EXPECT_EQ(DevicePerformanceEvaluator::HardwareScore(weak), 2);
    EXPECT_EQ(DevicePerformanceEvaluator::Evaluate(weak), PC::LowEnd);
    auto mid = weak;
    mid.systemMemoryMB = 8000;  // +3: 5 in all
    EXPECT_EQ(DevicePerformanceEvaluator::Evaluate(mid), PC::MidRange);
}

// The machine's class is unknown, so the test compares repeated answers with each other. The
// resets keep a stored result from leaking in or out.
TEST(DevicePerformanceEvaluatorTest, TheClassIsEvaluatedOncePerProcess) {
    DevicePerformanceEvaluator::Reset();
    PC first = DevicePerformanceEvaluator::GetDevicePerformanceClass();
    EXPECT_EQ(DevicePerformanceEvaluator::GetDevicePerformanceClass(), first);
    EXPECT_EQ(DevicePerformanceEvaluator::IsLowEndDevice(), first == PC::LowEnd);
    DevicePerformanceEvaluator::Reset();
}
