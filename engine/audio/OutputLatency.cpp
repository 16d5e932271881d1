/*
 * Adds up the delay between mixing and hearing from the device buffer and the driver's own figure,
 * and words how the sum was made. Also supplies the monotonic clock.
 */
#include "engine/audio/OutputLatency.h"

#include <chrono>
#include <cstdio>

namespace engine {

OutputLatency OutputLatencyFor(const std::string& driver, int bufferFrames, int sampleRate, double driverSeconds) {
    OutputLatency out;
    char text[160];
    if (driver == "dummy") {
        out.source = "none (the dummy driver plays nothing)";
        return out;
    }
    const bool writesAtOnce = driver == "disk";
    // 480 frames at 48000 Hz hold 0.01 s; a size or rate of zero or less counts as no buffer
    // rather than dividing by it.
    const double buffer = sampleRate > 0 && bufferFrames > 0 && !writesAtOnce
                              ? static_cast<double>(bufferFrames) / sampleRate
                              : 0.0;
    out.seconds = buffer + (driverSeconds > 0.0 ? driverSeconds : 0.0);
    if (writesAtOnce)
        std::snprintf(text, sizeof text, "the %s driver writes each buffer as it is mixed", driver.c_str());
    else
        std::snprintf(text, sizeof text, "device buffer of %d frames at %d Hz", bufferFrames, sampleRate);
    out.source = text;
    // A driver figure of zero is treated like a negative one: it adds nothing and is worded as not
    // reported.
    if (driverSeconds > 0.0) {
        std::snprintf(text, sizeof text, " + %.1f ms the driver reports", driverSeconds * 1000.0);
        out.source += text;
    } else {
        out.source += "; the driver reports no figure of its own";
    }
    return out;
}

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
