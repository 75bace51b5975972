#include "Checked.h"
#include "Reorganizer.h"

namespace wad {

std::int32_t RepairFrameRanges(TWad& wad) {
    // The last index of the lowest count overflows before anything changes.
    const std::int32_t last = checked_sub(wad.AnimationCount, 1);
    if (last >= 0) checked_index(last, wad.Animations.size());

    std::int32_t repaired = 0;
    for (std::int32_t i = 0; i <= last; ++i) {
        TWadAnimation& a = wad.Animations[static_cast<std::size_t>(i)];
        if (a.FrameEnd() == 65535 || a.FrameEnd() < a.FrameStart()) {
            a.SetFrameEnd(a.FrameStart());
            ++repaired;
        }
    }
    return repaired;
}

}  // namespace wad
