#pragma once
// How far behind the mixer the listener is: what a device buffer holds once it has been filled,
// plus what the driver adds and can tell us. Shared by the window backend and its tests.
#include <cstdint>
#include <string>

namespace engine {

struct OutputLatency {
    double seconds = 0.0;
    std::string source;  // said in the start-up log: what the figure is made of
};

// bufferFrames: frames the device asks for at once; driverSeconds: the driver's own figure, negative
// where it has none. A file-writing driver ("disk") plays each buffer as it is mixed, so only the
// driver's figure counts there; a driver nobody hears ("dummy") has no latency.
OutputLatency OutputLatencyFor(const std::string& driver, int bufferFrames, int sampleRate, double driverSeconds);

// A steady clock in nanoseconds, the one the mixer stamps its buffers with.
int64_t MonotonicNs();

}  // namespace engine
