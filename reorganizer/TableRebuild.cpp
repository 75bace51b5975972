// Phases (a) to (c): the state-change, dispatch and mesh-link rebuilds.
#include "Phases.h"
#include "RunRebuild.h"

namespace wad::reorganizer {

void RebuildStateChanges(const TWad& source, TWad& work) {
    const auto oldAnimations = Counted(source.Animations, source.AnimationCount);
    RebuildRuns<TWadStateChange>(
        {"animation", "old state changes", work.AnimationCount}, Counted(source.StateChanges, source.StateChangeCount),
        work.StateChanges, work.StateChangeCount,
        [&](std::int32_t i) {
            return TRun{oldAnimations[static_cast<std::size_t>(i)].FirstStateChange(),
                        work.Animations[static_cast<std::size_t>(i)].NumStateChanges()};
        },
        [&](std::int32_t i, std::int32_t start) {
            work.Animations[static_cast<std::size_t>(i)].SetFirstStateChange(
                NewField<std::uint16_t>(start, "new FirstStateChange"));
        });
}

// Walks the state changes that (a) built; each still holds the old start of
// its dispatch run until its new start replaces it.
void RebuildDispatches(const TWad& source, TWad& work) {
    RebuildRuns<TWadDispatch>(
        {"state change", "old dispatches", work.StateChangeCount}, Counted(source.Dispatches, source.DispatchCount),
        work.Dispatches, work.DispatchCount,
        [&](std::int32_t s) {
            const TWadStateChange& change = work.StateChanges[static_cast<std::size_t>(s)];
            return TRun{change.FirstDispatch(), change.NumDispatches()};
        },
        [&](std::int32_t s, std::int32_t start) {
            work.StateChanges[static_cast<std::size_t>(s)].SetFirstDispatch(
                NewField<std::uint16_t>(start, "new FirstDispatch"));
        });
}

// A moveable with n meshes owns (n - 1) links of four words. One without
// meshes owns none: taking n - 1 literally would cut words off the moveable
// before it.
void RebuildLinks(const TWad& source, TWad& work) {
    const auto oldMoveables = Counted(source.Moveables, source.MoveableCount);
    RebuildRuns<TLeInt32>(
        {"moveable", "old link words", work.MoveableCount}, Counted(source.Links, source.LinkWordCount), work.Links,
        work.LinkWordCount,
        [&](std::int32_t m) {
            const std::int32_t meshes = work.Moveables[static_cast<std::size_t>(m)].NumMeshes();
            return TRun{oldMoveables[static_cast<std::size_t>(m)].FirstLink(),
                        meshes == 0 ? 0 : checked_mul(meshes - 1, 4)};
        },
        [&](std::int32_t m, std::int32_t start) {
            work.Moveables[static_cast<std::size_t>(m)].SetFirstLink(NewField<std::uint32_t>(start, "new FirstLink"));
        });
}

}  // namespace wad::reorganizer
