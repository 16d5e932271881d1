#pragma once
// Classes the device as low-end, mid-range or high-end, once per process: by known processor and
// model names first, else by a hardware score. The music line is hidden on low-end devices.
#include <cstdint>
#include <optional>
#include <string>

namespace dravo {

class DevicePerformanceEvaluator {
public:
    enum class PerformanceClass : int32_t { LowEnd = 0, MidRange = 1, HighEnd = 2 };

    // What the evaluation reads of the device.
    struct DeviceFacts {
        bool buildInfoRead = true;  // model, brand and processor could be read
        std::string model, brand, processor;
        int64_t systemMemoryMB = 0;
        int cpuCount = 0;
        int64_t graphicsMemoryMB = 0;
        std::string graphicsVersion;
        bool computeShaders = false;
        bool instancing = false;
    };

    static PerformanceClass GetDevicePerformanceClass();
    static PerformanceClass EvaluateDevicePerformance();
    static bool IsLowEndDevice() { return GetDevicePerformanceClass() == PerformanceClass::LowEnd; }
    static bool IsHighEndDevice() { return GetDevicePerformanceClass() == PerformanceClass::HighEnd; }

    static PerformanceClass Evaluate(const DeviceFacts& facts);
    static int HardwareScore(const DeviceFacts& facts);
    // The facts of this machine, from the platform (system files and, with a window, GL strings).
    static DeviceFacts ReadDeviceFacts();
    static void Reset() { _performanceClass.reset(); }
    // Fixes the class as if it had been evaluated (a forced low-end run, tests).
    static void SetPerformanceClass(PerformanceClass c) { _performanceClass = c; }

private:
    static inline std::optional<PerformanceClass> _performanceClass;
};

}  // namespace dravo
