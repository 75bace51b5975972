/*
 * Turns a count into a section's byte size according to its rule, and returns zero for counts of
 * zero or less.
 */
#include "WadSections.h"

#include "Checked.h"

namespace wad {

std::int32_t SectionByteSize(const TWadSection& section, std::int32_t count) {
    switch (section.Rule) {
        case TSizeRule::Doubled: {
            const std::int32_t bytes = checked_mul(count, section.UnitBytes);
            // Checked before clamping, so a negative count of -3 gives -6, and the result is 0.
            return bytes > 0 ? bytes : 0;
        }
        case TSizeRule::Block:
            return count > 0 ? count : 0;
        case TSizeRule::Array:
            if (count <= 0) return 0;
            return narrow<std::int32_t>(std::int64_t{count} * section.UnitBytes);
    }
    return 0;
}

}  // namespace wad
