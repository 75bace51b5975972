// The fix: frame-range repair and the rebuild of the animation tables.
#pragma once

#include <cstdint>

#include "KeskWadUnit.h"

namespace wad {

// Rewrites every unusable frame range (FrameEnd 65535 or below FrameStart)
// to the one frame at FrameStart; returns how many were rewritten.
std::int32_t RepairFrameRanges(TWad& wad);

// Stored keyframes of an animation: ceil(span / step) + 1.
std::int32_t KeyframeCount(std::int32_t start, std::int32_t end, std::int32_t step);

// Repairs the record, rebuilds its animation tables in a working copy and
// hands the result back. On failure the record keeps its loaded content with
// only the frame-range repair applied.
void ReorganizeWad(TWad& wad);

}  // namespace wad
