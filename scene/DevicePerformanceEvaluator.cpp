/*
 * Turns facts about the device into one of three performance classes. ReadDeviceFacts gathers the
 * facts, Evaluate looks for known names in them and falls back to HardwareScore, and
 * GetDevicePerformanceClass keeps the answer in _performanceClass. That stored answer is reused
 * until Reset clears it or SetPerformanceClass replaces it.
 */
#include "scene/DevicePerformanceEvaluator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>

#include "engine/platform/Platform.h"

namespace dravo {
namespace {

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A plain, case-sensitive substring search, so the text has to be lowered first and "helio p" also
// matches "helio p60".
bool ContainsAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Desktop OpenGL versions that bring what the ES versions named by the score bring.
int DesktopGlMajorMinor(const std::string& version) {
    int major = 0, minor = 0;
    // Both numbers must be read from the start of the text: "4.6.0" gives 46, while "OpenGL ES
    // 3.2" starts with letters and gives 0.
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) == 2) return major * 10 + minor;
    return 0;
}

}  // namespace

int DevicePerformanceEvaluator::HardwareScore(const DeviceFacts& f) {
    int score = 0;
    score += f.systemMemoryMB >= 8000 ? 3 : f.systemMemoryMB >= 6000 ? 2 : f.systemMemoryMB >= 4000 ? 1 : 0;
    score += f.cpuCount >= 8 ? 2 : f.cpuCount >= 6 ? 1 : 0;
    score += f.graphicsMemoryMB >= 4000 ? 3 : f.graphicsMemoryMB >= 2000 ? 2 : f.graphicsMemoryMB >= 1000 ? 1 : 0;
    if (f.graphicsVersion.find("OpenGL ES 3.2") != std::string::npos)
        score += 2;
    else if (f.graphicsVersion.find("OpenGL ES 3.1") != std::string::npos)
        score += 1;
    if (f.computeShaders) score += 1;
    if (f.instancing) score += 1;
    return score;
}

DevicePerformanceEvaluator::PerformanceClass DevicePerformanceEvaluator::Evaluate(const DeviceFacts& f) {
    // The order of the checks decides conflicts: the processor goes before model and brand, and
    // high-end before low-end. A model with "note" in its name and an "mt676" processor is
    // therefore low-end.
    if (f.buildInfoRead) {
        const std::string cpu = Lower(f.processor), model = Lower(f.model), brand = Lower(f.brand);
        if (ContainsAny(cpu, {"snapdragon 8", "dimensity 9000", "dimensity 9200", "exynos 2100", "exynos 2200"}))
            return PerformanceClass::HighEnd;
        if (ContainsAny(cpu, {"mt673", "mt676", "mt658", "mt659", "helio a", "helio p", "snapdragon 4", "exynos 7"}))
            return PerformanceClass::LowEnd;
        auto named = [&](std::initializer_list<const char*> words) { return ContainsAny(model, words) || ContainsAny(brand, words); };
        if (named({"note", "s series", "fold", "flip", "ultra", "pro", "premium", "find x"})) return PerformanceClass::HighEnd;
        if (named({"redmi go", "galaxy j", "y series", "a series", "c series"})) return PerformanceClass::LowEnd;
    }
    int score = HardwareScore(f);
    // 7 and above is high-end, 4 to 6 mid-range, 3 and below low-end.
    if (score > 6) return PerformanceClass::HighEnd;
    if (score >= 4) return PerformanceClass::MidRange;
    return PerformanceClass::LowEnd;
}

DevicePerformanceEvaluator::DeviceFacts DevicePerformanceEvaluator::ReadDeviceFacts() {
    DeviceFacts f;
    engine::DeviceInfo d;
    if (engine::IPlatform* p = engine::CurrentPlatform()) {
        d = p->Device();
    } else {
        // The graphics fields are not filled on this path and keep the defaults of DeviceInfo.
        d.model = engine::SystemModel();
        d.brand = engine::SystemBrand();
        d.processor = engine::SystemProcessor();
        d.systemMemoryMB = engine::SystemMemoryMB();
        d.cpuCount = engine::CpuCount();
    }
    f.model = d.model;
    f.brand = d.brand;
    f.processor = d.processor;
    // The processor name alone decides this; when it is empty, Evaluate skips the model and brand
    // names too and goes by the score.
    f.buildInfoRead = !d.processor.empty();
    f.systemMemoryMB = d.systemMemoryMB;
    f.cpuCount = d.cpuCount;
    f.graphicsMemoryMB = d.gpuMemoryMB;
    // A desktop reports its OpenGL version; 4.5 brings what ES 3.2 brings, 4.3 what ES 3.1 does.
    int gl = DesktopGlMajorMinor(d.gpuVersion);
    // An ES string is kept as it is. On a desktop "4.6" is scored as ES 3.2 and "4.4" as ES 3.1,
    // while "4.1" stays unchanged and earns no version points.
    f.graphicsVersion = d.gpuVersion.find("OpenGL ES") != std::string::npos ? d.gpuVersion
                        : gl >= 45                                           ? "OpenGL ES 3.2"
                        : gl >= 43                                           ? "OpenGL ES 3.1"
                                                                             : d.gpuVersion;
    f.computeShaders = gl >= 43 || d.gpuVersion.find("OpenGL ES 3.1") != std::string::npos ||
                       d.gpuVersion.find("OpenGL ES 3.2") != std::string::npos;
    // Any ES 3.x string matches here, while compute shaders above need 3.1 or 3.2.
    f.instancing = gl >= 33 || d.gpuVersion.find("OpenGL ES 3") != std::string::npos;
    return f;
}

DevicePerformanceEvaluator::PerformanceClass DevicePerformanceEvaluator::EvaluateDevicePerformance() {
    return Evaluate(ReadDeviceFacts());
}

DevicePerformanceEvaluator::PerformanceClass DevicePerformanceEvaluator::GetDevicePerformanceClass() {
    if (!_performanceClass) _performanceClass = EvaluateDevicePerformance();
    return *_performanceClass;
}

}  // namespace dravo
