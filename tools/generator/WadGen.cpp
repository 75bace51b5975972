// wadgen SEED SIZE_MIB OUT.wad: writes a generated file of SIZE_MIB MiB
// (fractions allowed, e.g. 0.004 for a file of about 4 KiB).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "WadGenerator.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: wadgen SEED SIZE_MIB OUT.wad\n");
        return 2;
    }
    try {
        const std::uint64_t seed = std::stoull(argv[1]);
        const double mebibytes = std::stod(argv[2]);
        if (!(mebibytes > 0 && mebibytes < 4096)) throw std::invalid_argument("SIZE_MIB must lie in (0, 4096)");
        const auto bytes = static_cast<std::int64_t>(mebibytes * 1024 * 1024);
        wadgen::WriteWadFile(wadgen::GenerateWad(seed, bytes), argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wadgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
