// Checked arithmetic on the file's signed 32-bit counts, indexes and offsets.
// Each helper fails with the fixed message of its kind, so the code that uses
// them reads like the algorithm with the checks visible at a glance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "WadError.h"

namespace wad {

// Signed 32-bit add/subtract/multiply: out of range -> "Integer overflow".
inline std::int32_t checked_add(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) Fail(TFailure::IntegerOverflow);
    return r;
}

inline std::int32_t checked_sub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) Fail(TFailure::IntegerOverflow);
    return r;
}

inline std::int32_t checked_mul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) Fail(TFailure::IntegerOverflow);
    return r;
}

// A value stored into a narrower field: out of its range -> "Range check error".
template <typename To, typename From>
To narrow(From value) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(value)) Fail(TFailure::RangeCheck);
    return static_cast<To>(value);
}

// An index into a table of `size` elements: outside it -> "Range check error".
template <typename Index>
std::size_t checked_index(Index index, std::size_t size) {
    static_assert(std::is_integral_v<Index>);
    if (!std::in_range<std::size_t>(index) || static_cast<std::size_t>(index) >= size) Fail(TFailure::RangeCheck);
    return static_cast<std::size_t>(index);
}

// Element `index` of any indexable table, range-checked.
template <typename Table, typename Index>
decltype(auto) at(Table& table, Index index) {
    return table[checked_index(index, table.size())];
}

}  // namespace wad
