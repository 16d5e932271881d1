// Builds the demo catalogue and the sound effects: democat <output folder> [threads]
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "democat/Catalog.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [threads]\n", argv[0]);
        return 2;
    }
    int threads = argc > 2 ? std::atoi(argv[2]) : int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    if (!dravo::democat::GenerateCatalog(argv[1], threads)) {
        std::fprintf(stderr, "democat: generation failed\n");
        return 1;
    }
    return 0;
}
