// What a fix changed in a record: the frame ranges it repaired and the
// lengths of the tables it rebuilt, before and after.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>

#include "KeskWadUnit.h"

namespace vornwad {

// The rebuilt tables: state changes, dispatches, command, keyframe and link words.
inline constexpr std::size_t RebuiltTableCount = 5;

struct TWadShape {
    std::array<std::int32_t, RebuiltTableCount> Lengths{};
    std::int64_t FileSize = 0;
};

struct TFixReport {
    std::int32_t FramesRepaired = 0;
    TWadShape Before;
    TWadShape After;
};

// The table lengths of a record and the size of the file SaveWad writes for it.
TWadShape ShapeOf(const wad::TWad& wad);

// How many frame ranges the fix will repair, counted on a copy of the
// animation table; the record itself is left alone.
std::int32_t CountFrameRepairs(const wad::TWad& wad);

void PrintFixReport(std::ostream& out, const TFixReport& report);

}  // namespace vornwad
