// Every failure of the fix: its message, where it names the broken record,
// and the caller's record left as loaded with only the frame ranges repaired.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Reorganizer.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// One failure to provoke: Make builds a fresh record on each call, since the test needs two equal
// ones; Where is compared exactly and is empty when the failure names no record.
struct FailureCase {
    const char* Name;
    std::function<TWad()> Make;
    TFailure Failure;
    std::string Where;
};

// One moveable owning all animations; the last animation has an unusable
// end, so the repair shows in the record that the failure leaves behind.
// Its NextFrame stays in range whatever animation 0 starts at.
TWad OneMoveable(WadBuilder b) {
    // In TheRepairStaysInTheRecord this end comes back as 7, its own start, in the record the
    // failure leaves.
    b.Animation({.FrameStart = 7, .FrameEnd = 65535, .NextAnimation = 0, .NextFrame = 65535});
    b.Moveable({.FirstAnimation = 0});
    return b.Build();
}

// Lets a case overwrite header counts after Build, to give values the builder is not asked to
// produce.
TWad WithCounts(WadBuilder b, const std::function<void(TWad&)>& change) {
    TWad wad = b.Build();
    change(wad);
    return wad;
}

// Frames 0-10, 11 of them: an animation after it starting at frame 5 gets new start 11, a shift of
// +6, used below to push words past 65535.
const Anim Plain{.FrameStart = 0, .FrameEnd = 10};

// 8200 moveables of 65535 meshes sharing one run of link words: 1.2 MB
// asking for 2.1 G link words.
TWad SharedLinkRun() {
    // Each moveable of 65535 meshes reads (65535 - 1) × 4 = 262136 link words from word 0; copied
    // apart, 8192 runs fill 2,147,418,112 words and moveable 8192's run would take the total past
    // 2^31 - 1.
    WadBuilder b;
    for (int m = 0; m < 8200; ++m) b.Moveable({.NumMeshes = 65535, .FirstLink = 0});
    TWad wad = b.Build();
    wad.LinkWordCount = 65534 * 4;
    wad.Links.ResizeForOverwrite(65534 * 4);
    for (TLeInt32& word : wad.Links) word.Set(7);
    return wad;
}

// 900 moveables that all start at animation 0 make 900 overlapping ranges
// over 300 animations of 32 keyframes of 255 words each: a 44 KB file asking
// for a keyframe table of 2.2 G words, past the largest one possible.
TWad OverlappingRanges(std::int32_t brokenOffsetAnimation = -1) {
    WadBuilder b;
    // Each animation holds 32 keyframes of 255 words, 8160 words from offset 0, inside the
    // 8192-word run; brokenOffsetAnimation puts one at offset 20000, outside the run, so moveable
    // 0 hits a range check long before any overflow.
    for (int i = 0; i < 300; ++i)
        b.Animation({.KeyframeOffset = i == brokenOffsetAnimation ? 20000 : 0, .KeyframeStep = 1, .KeyframeSize = 255,
                     .FrameStart = 0, .FrameEnd = 31, .NextAnimation = std::uint16_t(i)});
    b.KeyframeRun(8192);
    // With 300 runs per range, 438 × 300 + 187 = 131,587 earlier runs put the start of moveable
    // 438's animation 187 at word 1,073,749,920, the first start past (2^31 - 1) / 2; the one
    // before starts at 1,073,741,760.
    for (int m = 0; m < 900; ++m) b.Moveable({.FirstAnimation = 0});
    return b.Build();
}

std::vector<FailureCase> Cases() {
    return {
        // The working copy fails as a full copy would: first bad section first.
        {"negative dispatch count",
         [] { return WithCounts(WadBuilder().Animation({.FrameEnd = 65535}), [](TWad& w) { w.DispatchCount = -1; }); },
         TFailure::RangeCheck, "dispatches"},
        {"negative animation count",
         [] { return WithCounts(WadBuilder().Animation({.FrameEnd = 65535}), [](TWad& w) { w.AnimationCount = -1; }); },
         TFailure::RangeCheck, "animations"},
        {"lowest animation count", [] {
             // The lowest int32 count fails as an overflow naming no record; the repair already
             // rejects it, which is why WorkingCopyFailsLikeAFullCopy skips this case.
             return WithCounts(WadBuilder().Animation({.FrameEnd = 65535}),
                               [](TWad& w) { w.AnimationCount = std::numeric_limits<std::int32_t>::min(); });
         },
         TFailure::IntegerOverflow, ""},
        {"mesh words before dispatches", [] {
             // Both counts are bad, and a dispatch count of -1 alone is a range check, so the
             // overflow shows that the mesh words are checked before the dispatches.
             return WithCounts(WadBuilder().Animation({.FrameEnd = 65535}), [](TWad& w) {
                 w.MeshWordCount = 0x40000000;
                 w.DispatchCount = -1;
             });
         },
         TFailure::IntegerOverflow, ""},
        {"array shorter than its count",
         [] { return WithCounts(WadBuilder().Links({1, 2}), [](TWad& w) { w.LinkWordCount = 3; }); },
         TFailure::RangeCheck, "links"},

        // (a) to (c)
        {"state-change run past the end", [] {
             // Animation 0's run is state changes 1 and 2 but only 0 and 1 exist; the message
             // gives the run's first and last old index and the table's size.
             return OneMoveable(WadBuilder().Animation({.NumStateChanges = 2, .FirstStateChange = 1}).StateChange(1, 0, 0).StateChange(2, 0, 0));
         },
         TFailure::RangeCheck, "animation 0, old state changes 1 to 2, table holds 2"},
        {"dispatch run past the end", [] {
             // State change 0 asks for 2 dispatches from dispatch 1, ending at 2 in a 2-entry
             // table.
             return OneMoveable(WadBuilder().Animation({.NumStateChanges = 1}).StateChange(1, 2, 1).Dispatch(0, 0, 0, 0).Dispatch(0, 0, 0, 0));
         },
         TFailure::RangeCheck, "state change 0, old dispatches 1 to 2, table holds 2"},
        {"dispatch run in an empty table",
         [] { return OneMoveable(WadBuilder().Animation({.NumStateChanges = 1}).StateChange(1, 1, 0)); },
         TFailure::RangeCheck, "state change 0, old dispatches 0 to 0, table holds 0"},
        {"link run past the end",
         [] { return OneMoveable(WadBuilder().Links({1, 2, 3, 4}).Moveable({.NumMeshes = 2, .FirstLink = 2})); },
         TFailure::RangeCheck, "moveable 0, old link words 2 to 5, table holds 4"},
        {"link run in an empty table", [] { return OneMoveable(WadBuilder().Moveable({.NumMeshes = 2})); },
         TFailure::RangeCheck, "moveable 0, old link words 0 to 3, table holds 0"},
        {"FirstStateChange above 65535", [] {
             // All 65536 animations share state change 0; copied once per animation, animation k's
             // run starts at k, so the extra animation 65536 is the first whose FirstStateChange
             // no longer fits 16 bits, though it has no state changes.
             WadBuilder b;
             b.StateChange(1, 0, 0);
             for (int i = 0; i < 65536; ++i) b.Animation({.NumStateChanges = 1});
             return OneMoveable(b);
         },
         TFailure::RangeCheck, "animation 65536, new FirstStateChange 65536"},
        {"FirstDispatch above 65535", [] {
             // Animations 1 to 65535 each copy state change 0 and its dispatch, using new
             // dispatches 0 to 65534; the last animation copies both state changes, and the
             // second, new state change 65536, would start at dispatch 65536. No moveable is
             // added.
             WadBuilder b;
             b.StateChange(1, 1, 0).StateChange(2, 1, 0).Dispatch(0, 0, 0, 0);
             b.Animation({.FrameEnd = 65535});
             for (int i = 0; i < 65535; ++i) b.Animation({.NumStateChanges = 1});
             return b.Animation({.NumStateChanges = 2}).Build();
         },
         TFailure::RangeCheck, "state change 65536, new FirstDispatch 65536"},

        // (d)
        {"KeyframeStep 0 over frames", [] { return OneMoveable(WadBuilder().Animation({.KeyframeStep = 0, .FrameEnd = 3})); },
         TFailure::DivisionByZero, "moveable 0, animation 0"},
        {"KeyframeStep 0 on one frame", [] { return OneMoveable(WadBuilder().Animation({.KeyframeStep = 0})); },
         TFailure::InvalidOperation, "moveable 0, animation 0"},
        {"KeyframeStep 0 outside every range",
         [] { return WadBuilder().Animation({.KeyframeStep = 0, .FrameEnd = 65535}).Build(); },
         TFailure::InvalidOperation, "animation 0"},
        {"negative keyframe index", [] {
             // The message turns offset -4 into word -2, as offset 20000 becomes word 10000 in the
             // last case.
             return OneMoveable(WadBuilder().KeyframeRun(4).Animation({.KeyframeOffset = -4, .KeyframeSize = 1}));
         },
         TFailure::RangeCheck, "moveable 0, animation 0, old keyframe words -2 to -2, table holds 4"},
        {"keyframes past the end", [] {
             // Three frames of 2-word keyframes need words 0 to 5 in a 5-word run.
             return OneMoveable(WadBuilder().KeyframeRun(5).Animation({.KeyframeSize = 2, .FrameEnd = 2, .NextFrame = 0}));
         },
         TFailure::RangeCheck, "moveable 0, animation 0, old keyframe words 0 to 5, table holds 5"},
        {"keyframes in an empty table",
         [] { return OneMoveable(WadBuilder().Animation({.KeyframeSize = 1})); },
         TFailure::RangeCheck, "moveable 0, animation 0, old keyframe words 0 to 0, table holds 0"},
        {"a moveable's frames beyond 65536", [] {
             // Animation 0 fills new frames 0-65534, so animation 1's two frames land at
             // 65535-65536 and its end no longer fits.
             return OneMoveable(WadBuilder().Animation({.FrameEnd = 65534}).Animation({.FrameStart = 3, .FrameEnd = 4}));
         },
         TFailure::RangeCheck, "moveable 0, animation 1, new FrameEnd 65536"},
        {"NextFrame below 0",
         [] { return OneMoveable(WadBuilder().Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 5})); },
         TFailure::RangeCheck, "moveable 0, animation 0, new NextFrame -5"},
        {"range end beyond the animation table", [] {
             // Moveable 1 starts at animation 7, so moveable 0's range is animations 0 to 6 while
             // the table holds one.
             return WadBuilder().Animation({.FrameEnd = 65535}).Moveable({.FirstAnimation = 0}).Moveable({.FirstAnimation = 7}).Build();
         },
         TFailure::RangeCheck, "moveable 0, animations 0 to 6, table holds 1"},
        {"NextAnimation beyond the animation table",
         [] { return OneMoveable(WadBuilder().Animation({.NextAnimation = 9})); },
         TFailure::RangeCheck, "moveable 0, animation 0, NextAnimation 9"},

        // (e)
        {"dispatch LowFrame below 0", [] {
             // Animation 10-20 shifts by -10, so dispatch frame 5 lands at -5; the next two cases
             // use the same shift on HighFrame 0 and NextFrame 3.
             return OneMoveable(WadBuilder().Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 10, .NumStateChanges = 1})
                                    .StateChange(1, 1, 0).Dispatch(5, 15, 0, 10));
         },
         TFailure::RangeCheck, "animation 0, dispatch 0, new LowFrame -5"},
        {"dispatch HighFrame below 0", [] {
             return OneMoveable(WadBuilder().Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 10, .NumStateChanges = 1})
                                    .StateChange(1, 1, 0).Dispatch(10, 0, 0, 10));
         },
         TFailure::RangeCheck, "animation 0, dispatch 0, new HighFrame -10"},
        {"dispatch HighFrame above 65535", [] {
             // Plain moves animation 1 (frames 5-8) to start 11, a shift of +6, so HighFrame 65533
             // becomes 65539.
             return OneMoveable(WadBuilder().Animation(Plain).Animation({.FrameStart = 5, .FrameEnd = 8, .NextAnimation = 1, .NextFrame = 5, .NumStateChanges = 1})
                                    .StateChange(1, 1, 0).Dispatch(5, 65533, 1, 5));
         },
         TFailure::RangeCheck, "animation 1, dispatch 0, new HighFrame 65539"},
        {"dispatch NextFrame below 0", [] {
             return OneMoveable(WadBuilder().Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 10, .NumStateChanges = 1})
                                    .StateChange(1, 1, 0).Dispatch(10, 20, 0, 3));
         },
         TFailure::RangeCheck, "animation 0, dispatch 0, new NextFrame -7"},

        // (f)
        {"FirstCommand above 65535", [] {
             WadBuilder b;
             // 16384 type 1 commands of 4 words give animation 0 words 0 to 65535, so the next,
             // empty animation would start its run at 65536.
             for (int q = 0; q < 16384; ++q) b.Commands({1, 0, 0, 0});
             return OneMoveable(b.Animation({.NumCommands = 16384}));
         },
         TFailure::RangeCheck, "animation 1, new FirstCommand 65536"},
        {"type word past the end",
         [] { return OneMoveable(WadBuilder().Commands({3}).Animation({.NumCommands = 2})); },
         TFailure::RangeCheck, "animation 0, command 1, old command word 1 to 1, table holds 1"},
        {"command words past the end",
         [] { return OneMoveable(WadBuilder().Commands({1, 0}).Animation({.NumCommands = 1})); },
         TFailure::RangeCheck, "animation 0, command 0, old command words 0 to 3, table holds 2"},
        {"commands in an empty table", [] { return OneMoveable(WadBuilder().Animation({.NumCommands = 1})); },
         TFailure::RangeCheck, "animation 0, command 0, old command word 0 to 0, table holds 0"},
        {"command type 0", [] { return OneMoveable(WadBuilder().Commands({3, 0, 3}).Animation({.NumCommands = 3})); },
         TFailure::RangeCheck, "animation 0, command 1, type 0"},
        {"command type 7", [] { return OneMoveable(WadBuilder().Commands({7}).Animation({.NumCommands = 1})); },
         TFailure::RangeCheck, "animation 0, command 0, type 7"},
        {"command type 65535", [] { return OneMoveable(WadBuilder().Commands({65535}).Animation({.NumCommands = 1})); },
         TFailure::RangeCheck, "animation 0, command 0, type 65535"},
        {"moved command word below 0", [] {
             // Type 2's frame word 3 in animation 10-20 moves by -10 to -7.
             return OneMoveable(WadBuilder().Commands({2, 3, 0}).Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 10, .NumCommands = 1}));
         },
         TFailure::RangeCheck, "animation 0, command 0, new frame word -7"},
        {"moved command word above 65535", [] {
             // The same +6 shift as in the HighFrame case takes type 6's frame word 65533 to
             // 65539.
             return OneMoveable(WadBuilder().Commands({6, 65533, 0}).Animation(Plain).Animation({.FrameStart = 5, .FrameEnd = 8, .NextAnimation = 1, .NextFrame = 5, .NumCommands = 1}));
         },
         TFailure::RangeCheck, "animation 1, command 0, new frame word 65539"},
        // Failing there takes no gigabytes first, and fails where it would.
        {"keyframe table past its largest size", [] { return OverlappingRanges(); }, TFailure::IntegerOverflow,
         "moveable 438, animation 187"},
        {"link table past its largest size", [] { return SharedLinkRun(); }, TFailure::IntegerOverflow,
         "moveable 8192"},
        {"earlier failure in such a table", [] { return OverlappingRanges(5); }, TFailure::RangeCheck,
         "moveable 0, animation 5, old keyframe words 10000 to 18159, table holds 8192"},
    };
}

}  // namespace

TEST(ReorganizeFailure, ReportsTheFailureAndLeavesTheRecordRepairedOnly) {
    for (const FailureCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        TWad wad = c.Make();
        // Two equal records: one goes through the fix, the other through the repair alone; an
        // exception from the repair is ignored, since only the record it leaves is compared.
        TWad expected = c.Make();
        try {
            RepairFrameRanges(expected);
        } catch (const EWadError&) {
        }
        try {
            ReorganizeWad(wad);
            ADD_FAILURE() << "no failure";
        } catch (const EWadError& e) {
            // The message is the fixed text of the failure kind; Where must match the case's text
            // exactly.
            EXPECT_EQ(e.Message(), FailureMessage(c.Failure));
            EXPECT_EQ(e.Where(), c.Where);
        }
        // Failed or not, the record must equal the repaired copy, so the fix changed nothing
        // beyond the repair.
        EXPECT_TRUE(SameContent(wad, expected));
    }
}

TEST(ReorganizeFailure, TheRepairStaysInTheRecord) {
    // Animation 0 (10-20) has NextFrame 5, which would become -5 and fails; the extra animation 1
    // from OneMoveable carries the end 65535.
    TWad wad = OneMoveable(WadBuilder().Animation({.FrameStart = 10, .FrameEnd = 20, .NextFrame = 5}));
    EXPECT_THROW(ReorganizeWad(wad), EWadError);
    // The repair of animation 1's end survives the failure, while animation 0's NextFrame is still
    // the old 5, not a remapped value.
    EXPECT_EQ(wad.Animations[1].FrameEnd(), 7);
    EXPECT_EQ(wad.Animations[0].NextFrame(), 5);
}

// The working copy holds fewer sections than a full copy; it must still
// refuse exactly what a full copy refuses.
TEST(ReorganizeFailure, WorkingCopyFailsLikeAFullCopy) {
    for (const FailureCase& c : Cases()) {
        TWad record = c.Make();
        if (record.AnimationCount == std::numeric_limits<std::int32_t>::min()) continue;  // fails in the repair
        SCOPED_TRACE(c.Name);
        std::string copyFailure = "none";
        try {
            TWad copy;
            // A full copy into an empty record gives the failure to match, or none.
            CopyWad(record, copy);
        } catch (const EWadError& e) {
            copyFailure = e.Message() + " | " + e.Where();
        }
        std::string checkFailure = "none";
        try {
            // CheckCopyable must raise the same message and Where; cases whose record copies
            // without error must pass the check too, both sides reading none.
            CheckCopyable(record);
        } catch (const EWadError& e) {
            checkFailure = e.Message() + " | " + e.Where();
        }
        EXPECT_EQ(checkFailure, copyFailure);
    }
}
