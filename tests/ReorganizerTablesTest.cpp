// The state-change, dispatch and mesh-link rebuilds.
#include <gtest/gtest.h>

#include "Reorganizer.h"
#include "ReorganizeSupport.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// A state change or dispatch by its values, for comparing whole tables.
struct SC {
    std::uint16_t StateId, NumDispatches, FirstDispatch;
    bool operator==(const SC&) const = default;
};
struct D {
    std::uint16_t Low, High, NextAnimation, NextFrame;
    bool operator==(const D&) const = default;
};

// Copies each table into plain values in table order, so a whole table is compared in one
// expectation.
std::vector<SC> StateChangesOf(const TWad& w) {
    std::vector<SC> out;
    for (const auto& s : w.StateChanges) out.push_back({s.StateId(), s.NumDispatches(), s.FirstDispatch()});
    return out;
}

std::vector<D> DispatchesOf(const TWad& w) {
    std::vector<D> out;
    for (const auto& d : w.Dispatches) out.push_back({d.LowFrame(), d.HighFrame(), d.NextAnimation(), d.NextFrame()});
    return out;
}

}  // namespace

// Animation 0 points at state change 1, which owns D2; animation 1 points at state change 0, which
// owns D0 and D1. Owner order therefore puts state change 1 first, with its dispatch first.
TEST(StateChangeAndDispatchRebuild, ReordersRunsIntoOwnerOrder) {
    // Dispatch frames lie in animation 0's frames 0..9, so nothing moves them.
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameEnd = 9, .NumStateChanges = 1, .FirstStateChange = 1})
                                     .Animation({.FrameStart = 10, .FrameEnd = 19, .NumStateChanges = 1})
                                     .StateChange(100, 2, 0)
                                     .StateChange(101, 1, 2)
                                     .Dispatch(1, 2, 0, 0)  // D0
                                     .Dispatch(3, 4, 0, 0)  // D1
                                     .Dispatch(5, 6, 0, 0)  // D2
                                     .Moveable({.FirstAnimation = 0}));
    EXPECT_EQ(wad.Animations[0].FirstStateChange(), 0);
    EXPECT_EQ(wad.Animations[1].FirstStateChange(), 1);
    // FirstDispatch becomes the running total: 0 for the first state change's one dispatch, then
    // 1.
    EXPECT_EQ(StateChangesOf(wad), (std::vector<SC>{{101, 1, 0}, {100, 2, 1}}));
    EXPECT_EQ(DispatchesOf(wad), (std::vector<D>{{5, 6, 0, 0}, {1, 2, 0, 0}, {3, 4, 0, 0}}));
    EXPECT_EQ(wad.StateChangeCount, 2);
    EXPECT_EQ(wad.DispatchCount, 3);
}

// Both animations share state changes 0..2; the second animation gets copies at 3..5, and the
// dispatches those reach are copied too, also at 3..5. State change 2 has no dispatches, so its
// FirstDispatch 7 becomes the running total, 1 and then 4.
TEST(StateChangeAndDispatchRebuild, SharedRunsGetPrivateCopies) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameEnd = 9, .NumStateChanges = 3, .FirstStateChange = 0})
                                     .Animation({.FrameEnd = 9, .NumStateChanges = 3, .FirstStateChange = 0})
                                     .StateChange(1, 1, 0)
                                     .StateChange(2, 0, 7)
                                     .StateChange(3, 2, 1)
                                     .Dispatch(1, 1, 0, 0)
                                     .Dispatch(2, 2, 0, 0)
                                     .Dispatch(3, 3, 0, 0));  // no moveable: frames stay
    EXPECT_EQ(wad.Animations[0].FirstStateChange(), 0);
    EXPECT_EQ(wad.Animations[1].FirstStateChange(), 3);
    EXPECT_EQ(StateChangesOf(wad),
              (std::vector<SC>{{1, 1, 0}, {2, 0, 1}, {3, 2, 1}, {1, 1, 3}, {2, 0, 4}, {3, 2, 4}}));
    EXPECT_EQ(DispatchesOf(wad),
              (std::vector<D>{{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}}));
}

// Already in owner order with no gaps: the dispatch frames lie where the animations already are,
// and animation 1 starts at 5, where NextFrame 5 points, so no frame moves.
TEST(StateChangeAndDispatchRebuild, OrderedTablesComeBackTheSameExceptEmptyOwnersStarts) {
    WadBuilder b;
    b.Animation({.FrameEnd = 4, .NumStateChanges = 2, .FirstStateChange = 0})
        .Animation({.FrameStart = 5, .FrameEnd = 9, .NumStateChanges = 0, .FirstStateChange = 999})
        .Animation({.FrameStart = 10, .FrameEnd = 14, .NumStateChanges = 1, .FirstStateChange = 2})
        .StateChange(7, 1, 0)
        .StateChange(8, 0, 4444)
        .StateChange(9, 2, 1)
        .Dispatch(0, 4, 1, 5)
        .Dispatch(10, 11, 0, 2)
        .Dispatch(12, 14, 2, 13)
        .Moveable({.FirstAnimation = 0});
    const TWad wad = Reorganized(b);
    const TWad before = b.Build();
    EXPECT_EQ(wad.Animations[1].FirstStateChange(), 2);  // the running total, not 999
    EXPECT_EQ(wad.Animations[2].FirstStateChange(), 2);
    EXPECT_EQ(wad.StateChanges[1].FirstDispatch(), 1);   // the running total, not 4444
    EXPECT_EQ(wad.StateChanges[0].Raw, before.StateChanges[0].Raw);
    EXPECT_EQ(wad.StateChanges[2].Raw, before.StateChanges[2].Raw);
    EXPECT_TRUE(wad.Dispatches == before.Dispatches);
}

// Animation 0 covers only state change 2, which covers only dispatch 3; state changes 0 and 1 and
// dispatches 0 to 2 are dropped.
TEST(StateChangeAndDispatchRebuild, ElementsNoRunCoversAreDropped) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameEnd = 9, .NumStateChanges = 1, .FirstStateChange = 2})
                                     .StateChange(1, 1, 0)  // no animation points here
                                     .StateChange(2, 1, 1)
                                     .StateChange(3, 1, 3)
                                     .Dispatch(1, 1, 0, 0)
                                     .Dispatch(2, 2, 0, 0)
                                     .Dispatch(3, 3, 0, 0)  // no state change points here
                                     .Dispatch(4, 4, 0, 0));
    EXPECT_EQ(StateChangesOf(wad), (std::vector<SC>{{3, 1, 0}}));
    EXPECT_EQ(DispatchesOf(wad), (std::vector<D>{{4, 4, 0, 0}}));
}

TEST(StateChangeAndDispatchRebuild, NoAnimationsLeaveEmptyTables) {
    // The loaded state change and dispatch count for nothing without an owning animation.
    const TWad wad = Reorganized(WadBuilder().StateChange(1, 1, 0).Dispatch(1, 1, 0, 0).Moveable({}));
    EXPECT_EQ(wad.StateChangeCount, 0);
    EXPECT_EQ(wad.DispatchCount, 0);
    EXPECT_TRUE(wad.StateChanges.empty());
    EXPECT_TRUE(wad.Dispatches.empty());
}

// Only start values are limited: 65535 is the last start accepted, for an
// owner with elements or without, and the last owner may run past it.
TEST(StateChangeAndDispatchRebuild, StartsUpTo65535AreAccepted) {
    WadBuilder b;
    b.StateChange(1, 1, 0).StateChange(2, 3, 0).Dispatch(0, 0, 0, 0).Dispatch(0, 0, 0, 0).Dispatch(0, 0, 0, 0);
    // The first 65535 animations each take state change 0 with its one dispatch, filling starts
    // 0..65534, as the counts below show.
    for (int i = 0; i < 65535; ++i) b.Animation({.NumStateChanges = 1});
    b.Animation({.NumStateChanges = 0, .FirstStateChange = 12345});
    b.Animation({.NumStateChanges = 1, .FirstStateChange = 1});
    TWad wad = b.Build();
    ReorganizeWad(wad);
    EXPECT_EQ(wad.Animations[65535].FirstStateChange(), 65535);
    EXPECT_EQ(wad.Animations[65536].FirstStateChange(), 65535);
    // 65535 copies plus the last animation's one state change.
    EXPECT_EQ(wad.StateChangeCount, 65536);
    EXPECT_EQ(wad.StateChanges[65535].FirstDispatch(), 65535);
    // 65535 single dispatches, then state change 1's three dispatches starting at 65535 and
    // running to 65537.
    EXPECT_EQ(wad.DispatchCount, 65538);
}

TEST(MeshLinkRebuild, EachMoveableGetsItsOwnRunOfLinkWords) {
    // Runs are laid out in moveable order: 8 words from old word 4, none for one mesh, then four
    // words from old word 0, twice; word 99 is owned by nothing and is dropped.
    const TWad wad = Reorganized(WadBuilder()
                                     .Links({10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27, 99})
                                     .Moveable({.NumMeshes = 3, .FirstLink = 4})  // 8 words
                                     .Moveable({.NumMeshes = 1, .FirstLink = 77})  // none; 77 never read
                                     .Moveable({.NumMeshes = 2, .FirstLink = 0})
                                     .Moveable({.NumMeshes = 2, .FirstLink = 0}));  // shares the run
    EXPECT_EQ(Words(wad.Links), (std::vector<std::int32_t>{20, 21, 22, 23, 24, 25, 26, 27, 10, 11, 12, 13, 10, 11, 12, 13}));
    EXPECT_EQ(wad.LinkWordCount, 16);
    // Moveable 1 owns no words, yet it takes the running total 8.
    const std::uint32_t firstLinks[] = {0, 8, 8, 12};
    for (std::size_t m = 0; m < 4; ++m) EXPECT_EQ(wad.Moveables[m].FirstLink(), firstLinks[m]) << m;
}

// A moveable without meshes owns no link words; it cuts nothing off the
// moveable before it.
TEST(MeshLinkRebuild, MoveableWithoutMeshesOwnsNoLinkWords) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Links({1, 2, 3, 4, 5, 6, 7, 8})
                                     .Moveable({.NumMeshes = 2, .FirstLink = 0})
                                     .Moveable({.NumMeshes = 0, .FirstLink = 6})
                                     .Moveable({.NumMeshes = 2, .FirstLink = 4}));
    // Moveables 0 and 2 own 1..4 and 5..8, already in order; moveable 1 takes the running total 4
    // instead of its 6.
    EXPECT_EQ(Words(wad.Links), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(wad.Moveables[1].FirstLink(), 4u);
    EXPECT_EQ(wad.Moveables[2].FirstLink(), 4u);

    // On its own, a meshless moveable starts at the running total 0 and leaves the link table
    // empty.
    const TWad alone = Reorganized(WadBuilder().Moveable({.NumMeshes = 0, .FirstLink = 3}));
    EXPECT_EQ(alone.LinkWordCount, 0);
    EXPECT_EQ(alone.Moveables[0].FirstLink(), 0u);
}

TEST(MeshLinkRebuild, NoMoveablesLeaveNoLinks) {
    // Loaded link words with no moveable to own them are all dropped.
    const TWad wad = Reorganized(WadBuilder().Links({1, 2, 3, 4}));
    EXPECT_EQ(wad.LinkWordCount, 0);
    EXPECT_TRUE(wad.Links.empty());
}

// Every section outside the animations, their tables, the moveables and the links is compared
// against an unreorganized build of the same builder.
TEST(Reorganize, CarriesEverySectionNoPhaseChanges) {
    WadBuilder b;
    b.Version(9, 8, 7, 6).Textures(3).TextureMap(33).MeshPointers({5, -6, 7}).MeshWords(3).Statics(2);
    b.Animation({.FrameStart = 3, .FrameEnd = 5, .NextFrame = 3}).Moveable({.FirstAnimation = 0, .Filler = 0x77});
    const TWad before = b.Build();
    const TWad wad = Reorganized(b);
    EXPECT_TRUE(wad.Loaded);
    EXPECT_EQ(wad.Version, before.Version);
    EXPECT_TRUE(wad.Textures == before.Textures);
    EXPECT_TRUE(wad.TextureMap == before.TextureMap);
    EXPECT_TRUE(wad.MeshPointers == before.MeshPointers);
    EXPECT_TRUE(wad.MeshData == before.MeshData);
    EXPECT_TRUE(wad.Statics == before.Statics);
    EXPECT_EQ(wad.MeshWordCount, 3);
    EXPECT_EQ(wad.TextureMapSize, 33);
    // The moveable's carried bytes, 12 to 15 among them, stay as loaded.
    EXPECT_EQ(wad.Moveables[0].Raw, before.Moveables[0].Raw);
}
