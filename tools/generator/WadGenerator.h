// Large, realistic ".wad" files made up from a seed, for benchmarks, fault
// tests and the fuzzer's seed corpus. The same seed and size always give the
// same bytes.
//
// A generated file is one the fix accepts: moveables own ascending animation
// ranges with frames numbered from a per-moveable base, every run (state
// changes, dispatches, commands, keyframes, links) lies inside its table,
// command types are 1 to 6 with their frame word inside the animation's
// frames, and keyframe blocks hold KeyframeCount x KeyframeSize words. Like
// real files it also holds runs that several owners share, words that no
// owner points at, and a few frame ranges the fix has to repair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KeskWadUnit.h"

namespace wadgen {

// A loaded record of about `targetBytes` file bytes (exactly, unless the
// target is smaller than the smallest structure the seed makes).
wad::TWad GenerateWad(std::uint64_t seed, std::int64_t targetBytes);

// The file bytes of a record, laid out as the format stores them.
std::vector<std::uint8_t> WadFileBytes(const wad::TWad& wad);

// Writes the file bytes of a record to `path` without the tool's own save,
// so inputs do not depend on the code they test. Throws std::runtime_error.
void WriteWadFile(const wad::TWad& wad, const std::string& path);

}  // namespace wadgen
