/*
 * Rewrites unusable animation frame ranges in place and counts them; ReorganizeWad here applies
 * only that repair.
 */
#include "Reorganizer.h"

#include "Checked.h"

namespace wad {

// Placeholder until the fix lands: only the frame-range repair.
std::int32_t RepairFrameRanges(TWad& wad) {
    std::int32_t repaired = 0;
    for (std::int32_t i = 0; i < wad.AnimationCount; ++i) {
        TWadAnimation& a = at(wad.Animations, i);
        // An end of 65535 or an end below the start gives a one-frame range: start 4, end 2
        // becomes end 4.
        if (a.FrameEnd() == 65535 || a.FrameEnd() < a.FrameStart()) {
            a.SetFrameEnd(a.FrameStart());
            ++repaired;
        }
    }
    return repaired;
}

std::int32_t KeyframeCount(std::int32_t, std::int32_t, std::int32_t) { return 1; }

void ReorganizeWad(TWad& wad) { RepairFrameRanges(wad); }

}  // namespace wad
