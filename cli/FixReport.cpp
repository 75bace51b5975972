/*
 * Measures a record for the verbose and dry-run report. ShapeOf reads the five rebuilt tables'
 * counts through member pointers and works out the size SaveWad would write. CountFrameRepairs
 * runs the frame repair on a copy of the animation table, and PrintFixReport prints each count as
 * before -> after, with Before and After in the row order of RebuiltTables.
 */
#include "FixReport.h"

#include "Reorganizer.h"
#include "WadSections.h"

namespace vornwad {
namespace {

struct TTableRow {
    const char* Label;
    std::int32_t wad::TWad::*Count;
};

// Row order fixes the index into TWadShape::Lengths, so ShapeOf and PrintFixReport agree on which
// count is which.
constexpr std::array<TTableRow, RebuiltTableCount> RebuiltTables{{
    {"state changes", &wad::TWad::StateChangeCount},
    {"dispatches", &wad::TWad::DispatchCount},
    {"command words", &wad::TWad::CommandWordCount},
    {"keyframe words", &wad::TWad::KeyframeWordCount},
    {"link words", &wad::TWad::LinkWordCount},
}};

// The leading word, then every section's count and, for a positive count,
// its element bytes; 64-bit, so no count can overflow it.
std::int64_t FileSizeOf(const wad::TWad& wad) {
    std::int64_t size = 4;
    for (const wad::TWadSection& section : wad::WadSections) {
        const std::int32_t count = wad.*section.Count;
        size += 4;
        // A section of 3 elements of 8 bytes adds 4 + 24 = 28; a zero or negative count adds only
        // its 4-byte count word.
        if (count > 0) size += std::int64_t{count} * section.UnitBytes;
    }
    return size;
}

}  // namespace

TWadShape ShapeOf(const wad::TWad& wad) {
    TWadShape shape;
    for (std::size_t i = 0; i < RebuiltTables.size(); ++i) shape.Lengths[i] = wad.*RebuiltTables[i].Count;
    shape.FileSize = FileSizeOf(wad);
    return shape;
}

std::int32_t CountFrameRepairs(const wad::TWad& wad) {
    wad::TWad animations;  // only the table the repair looks at
    animations.AnimationCount = wad.AnimationCount;
    animations.Animations.Append(wad.Animations.data(), wad.Animations.size());
    return wad::RepairFrameRanges(animations);
}

void PrintFixReport(std::ostream& out, const TFixReport& report) {
    out << "  frame ranges repaired: " << report.FramesRepaired << '\n';
    for (std::size_t i = 0; i < RebuiltTables.size(); ++i)
        out << "  " << RebuiltTables[i].Label << ": " << report.Before.Lengths[i] << " -> "
            << report.After.Lengths[i] << '\n';
    out << "  file size: " << report.Before.FileSize << " -> " << report.After.FileSize << " bytes\n";
}

}  // namespace vornwad
