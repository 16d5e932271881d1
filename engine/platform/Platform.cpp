/*
 * Holds the pointer to the platform in use and answers questions about the machine from sysconf,
 * the standard library and Linux's /sys and /proc files. The queries keep no state and read their
 * source again on each call; an unreadable source gives a fallback value or an empty string, not
 * an error.
 */
#include "engine/platform/Platform.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {
// Not owned: whoever sets it must replace or clear it before that platform is destroyed.
IPlatform* g_Current = nullptr;

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}
}  // namespace

IPlatform* CurrentPlatform() { return g_Current; }
void SetCurrentPlatform(IPlatform* platform) { g_Current = platform; }

int64_t SystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, so the byte count is computed in 64 bits: 4194304 pages of 4096
    // bytes give 16384.
    return static_cast<int64_t>(pages) * size / (1024 * 1024);
}

int CpuCount() {
    unsigned n = std::thread::hardware_concurrency();
    // The library returns 0 when it cannot tell the count.
    return n == 0 ? 1 : static_cast<int>(n);
}

std::string SystemModel() {
    std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (model.empty()) model = ReadFirstLine("/proc/device-tree/model");
    return model.empty() ? "Desktop" : model;
}

std::string SystemProcessor() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0 || line.rfind("Hardware", 0) == 0) {
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string v = line.substr(colon + 1);
                v.erase(0, v.find_first_not_of(' '));
                return v;
            }
        }
    }
    return {};
}

std::string SystemBrand() {
    std::string brand = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    return brand.empty() ? "Linux" : brand;
}

}  // namespace engine
