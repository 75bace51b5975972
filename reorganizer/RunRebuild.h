// The pattern of the state-change, dispatch and mesh-link rebuilds: owner by
// owner in index order, the owner's new start is the running total and its
// run of elements is copied from the old table to the end of the new one.
// Shared elements are thus copied once per owner, unowned ones dropped.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "PhaseSupport.h"

namespace wad::reorganizer {

// Where an owner's elements lie in the old table.
struct TRun {
    std::int64_t OldStart;
    std::int32_t Length;
};

struct TRunTables {
    const char* OwnerKind;    // names the owner in a failure: "animation"
    const char* ElementKind;  // names the old run in a failure: "old state changes"
    std::int32_t OwnerCount;
};

// `runOf(i)` gives owner i's old run and is read before `setStart(i, start)`
// stores its new start (the dispatch rebuild reads the old start from the
// very field it rewrites). `total` is the table's count field, kept as the
// running total.
template <typename Element, typename RunOf, typename SetStart>
void RebuildRuns(const TRunTables& tables, std::span<const Element> old, TWadArray<Element>& fresh,
                 std::int32_t& total, RunOf runOf, SetStart setStart) {
    fresh.Clear();
    total = 0;

    std::int64_t expected = 0;
    for (std::int32_t i = 0; i < tables.OwnerCount; ++i) expected += runOf(i).Length;
    // Many owners sharing one long run can ask for more than the count can
    // hold: the running total is then bound to overflow. Copying gigabytes
    // first would only delay that, so such a rebuild checks without copying
    // and fails where it would have failed.
    const bool boundToOverflow = expected > std::numeric_limits<std::int32_t>::max();
    if (!boundToOverflow) ReserveHint(fresh, expected);

    for (std::int32_t i = 0; i < tables.OwnerCount; ++i) {
        InRecord(tables.OwnerKind, i, [&] {
            const TRun run = runOf(i);
            setStart(i, total);
            total = checked_add(total, run.Length);
            const auto elements = OldRun(old, run.OldStart, run.Length, tables.ElementKind);
            if (!boundToOverflow) fresh.Append(elements.data(), elements.size());
        });
    }
}

}  // namespace wad::reorganizer
