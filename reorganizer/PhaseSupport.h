// Helpers the rebuild phases share: bounded views of the old tables, checked
// stores into narrow fields, and naming the broken record in a failure.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "Checked.h"
#include "KeskWadUnit.h"

namespace wad::reorganizer {

// The first `count` elements of a table: the count is authoritative. The
// working copy is only made once every count has passed the copy's checks.
template <typename T>
std::span<const T> Counted(const TWadArray<T>& table, std::int32_t count) {
    return {table.data(), count > 0 ? static_cast<std::size_t>(count) : 0};
}

// Adds where a failure of `step` happened, outermost first: "moveable 2,
// animation 5, new FrameEnd 65536". The message stays the failure table's;
// `detail` is only formatted when there is a failure.
template <typename Detail, typename Step>
decltype(auto) Within(Detail&& detail, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (EWadError& e) {
        e.AddWhere(detail());
        throw;
    }
}

template <typename Step>
decltype(auto) InRecord(const char* kind, std::int64_t index, Step&& step) {
    return Within([&] { return std::string(kind) + " " + std::to_string(index); }, std::forward<Step>(step));
}

// A new value for a narrow field, named in the failure when it does not fit.
template <typename To>
To NewField(std::int64_t value, const char* field) {
    return Within([&] { return std::string(field) + " " + std::to_string(value); },
                  [&] { return narrow<To>(value); });
}

// `length` consecutive elements of an old table from `first`; any of them
// outside the table is "Range check error".
template <typename T>
std::span<const T> OldRun(std::span<const T> table, std::int64_t first, std::int64_t length, const char* what) {
    if (length <= 0) return {};
    const std::int64_t last = first + length - 1;
    return Within(
        [&] {
            return std::string(what) + " " + std::to_string(first) + " to " + std::to_string(last) + ", table holds " +
                   std::to_string(table.size());
        },
        [&] {
            checked_index(first, table.size());
            checked_index(last, table.size());
            return table.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(length));
        });
}

// Sizes a table that is about to be rebuilt for its expected length, so it
// grows without copying. Only a hint: when the memory is not there, growing
// as the rebuild goes reports the shortage where it really happens.
template <typename T>
void ReserveHint(TWadArray<T>& table, std::int64_t expected) {
    if (expected <= 0 || expected > std::numeric_limits<std::int32_t>::max()) return;
    try {
        table.Reserve(static_cast<std::size_t>(expected));
    } catch (const EWadError& e) {
        if (e.Failure() != TFailure::OutOfMemory) throw;
    }
}

}  // namespace wad::reorganizer
