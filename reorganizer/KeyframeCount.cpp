#include "Checked.h"
#include "Reorganizer.h"

namespace wad {

// x = span / step + 1, rounded up when it has a fraction (the whole part
// plus one). Worked in exact integers: x * step = span + step, and integer
// division truncates as taking the whole part does, so the result equals the
// floating-point one for every argument. Only the step of 0 is decided by
// hand: the division by zero, or 0 / 0 when the span is 0.
std::int32_t KeyframeCount(std::int32_t start, std::int32_t end, std::int32_t step) {
    if (end == 65535 || end < start) end = start;
    const std::int32_t span = checked_sub(end, start);
    if (step == 0) Fail(span > 0 ? TFailure::DivisionByZero : TFailure::InvalidOperation);

    const std::int64_t scaled = std::int64_t{span} + step;
    std::int64_t count = scaled / step;
    if (scaled % step != 0) ++count;
    return narrow<std::int32_t>(count);
}

}  // namespace wad
