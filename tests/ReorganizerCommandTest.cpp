// The dispatch frame remap and the command rebuild.
#include <gtest/gtest.h>

#include "Reorganizer.h"
#include "ReorganizeSupport.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// Holds the four frame fields of a dispatch so a whole dispatch can be checked in one EXPECT_EQ;
// the defaulted == compares them member by member.
struct D {
    std::uint16_t Low, High, NextAnimation, NextFrame;
    bool operator==(const D&) const = default;
};

// Reads the fields of dispatch i through its accessors, in the order D declares them.
D DispatchOf(const TWad& w, std::size_t i) {
    const TWadDispatch& d = w.Dispatches[i];
    return {d.LowFrame(), d.HighFrame(), d.NextAnimation(), d.NextFrame()};
}

// One FirstCommand per animation, in table order, so a test sees where the rebuild placed each
// run, including the runs of animations with no commands.
std::vector<std::uint16_t> FirstCommandsOf(const TWad& w) {
    std::vector<std::uint16_t> out;
    for (const auto& a : w.Animations) out.push_back(a.FirstCommand());
    return out;
}

// The worked example: moveables at animations 0, -1, 3 and 5 over frames
// 0-20, 21-30, 31-31, 32-50, 51-60, 61-70, 71-75, and one-frame animations
// after those up to `animations` (all in the last moveable's range).
// Animation 0 has five 4-word commands (from word 14), animation 3 the
// commands 5, 40, 77, 3 (from word 10) and one dispatch.
WadBuilder WorkedExample(int animations, std::uint16_t low, std::uint16_t high, std::uint16_t nextAnimation,
                         std::uint16_t nextFrame) {
    // Command words 0-9 belong to no animation and must be dropped; words 10-13 are animation 3's
    // type 5 command (5, 40, 77) and type 3 command (3); words 14-33 are animation 0's five type 1
    // commands.
    WadBuilder b;
    b.Commands({3, 3, 3, 3, 3, 3, 3, 3, 3, 3})  // owned by nobody
        .Commands({5, 40, 77, 3});
    for (std::uint16_t q = 0; q < 5; ++q) b.Commands({1, q, static_cast<std::uint16_t>(100 + q), 200});
    // Animation 1 has no commands, so its FirstCommand 9999 points nowhere and must come out as
    // the position the rebuild has reached, 20.
    b.Animation({.FrameStart = 0, .FrameEnd = 20, .NumCommands = 5, .FirstCommand = 14})
        .Animation({.FrameStart = 21, .FrameEnd = 30, .FirstCommand = 9999})
        .Animation({.FrameStart = 31, .FrameEnd = 31})
        .Animation({.FrameStart = 32, .FrameEnd = 50, .NextAnimation = 3, .NextFrame = 32, .NumStateChanges = 1,
                    .FirstStateChange = 0, .NumCommands = 2, .FirstCommand = 10})
        .Animation({.FrameStart = 51, .FrameEnd = 60})
        .Animation({.FrameStart = 61, .FrameEnd = 70, .NextAnimation = 5, .NextFrame = 61})
        .Animation({.FrameStart = 71, .FrameEnd = 75, .NextAnimation = 5, .NextFrame = 61});
    // Each extra animation has one frame, from 83 (76 + 7) on, and continues into animation 5, so
    // the count can grow to 600 while everything before animation 7 stays where it was.
    for (int k = 7; k < animations; ++k) {
        const auto frame = static_cast<std::uint16_t>(76 + k);
        b.Animation({.FrameStart = frame, .FrameEnd = frame, .NextAnimation = 5, .NextFrame = 61});
    }
    // State change 0 holds the one dispatch, from dispatch 0; it is animation 3's only state
    // change, so the dispatch moves by animation 3's shift.
    b.StateChange(1, 1, 0).Dispatch(low, high, nextAnimation, nextFrame);
    // Moveable 1 has no animations (-1); the others give ranges 0-2, 3-4 and 5 to the end, so new
    // frames restart at 0 for animations 3 and 5 (shifts -32 and -61), while 0-2 already start at
    // 0 and keep their frames.
    b.Moveable({.FirstAnimation = 0})
        .Moveable({.FirstAnimation = -1})
        .Moveable({.FirstAnimation = 3})
        .Moveable({.FirstAnimation = 5});
    return b;
}

}  // namespace

TEST(CommandRebuild, LaysCommandsOutInAnimationOrderAndMovesTheirFrameWords) {
    const TWad wad = Reorganized(WorkedExample(7, 40, 45, 3, 33));
    std::vector<std::uint16_t> expected;
    for (std::uint16_t q = 0; q < 5; ++q) expected.insert(expected.end(), {1, q, static_cast<std::uint16_t>(100 + q), 200});
    // Animation 3's frame word 40 moves by -32 to 8; the ten unowned words are gone, leaving 20 +
    // 4 = 24.
    expected.insert(expected.end(), {5, 8, 77, 3});
    EXPECT_EQ(Words(wad.Commands), expected);
    EXPECT_EQ(wad.CommandWordCount, 24);
    // Each run starts where the previous one ended: 0, then 20 for animations 1 to 3 since 1 and 2
    // have none, then 24 for the rest.
    EXPECT_EQ(FirstCommandsOf(wad), (std::vector<std::uint16_t>{0, 20, 20, 20, 24, 24, 24}));
    // NumCommands counts commands, not words: animation 3 keeps 2 though they fill 4 words.
    EXPECT_EQ(wad.Animations[3].NumCommands(), 2);
}

// A target at or beyond the animation table stands for the dispatch's own
// animation; a target in another moveable moves by that animation's shift.
TEST(DispatchRemap, MovesDispatchFramesIntoTheNewNumbering) {
    struct Case {
        int Animations;
        std::uint16_t NextAnimation, NextFrame;
        D Expected;
    };
    // Every case uses a dispatch 40-45 of animation 3, shift -32, giving 8-13. NextAnimation 900
    // with 600 animations and 7 with 7 lie at or past the table, so they come out as 3 with 33 -
    // 32 = 1.
    const Case cases[] = {
        {7, 3, 33, {8, 13, 3, 1}},
        {600, 3, 33, {8, 13, 3, 1}},
        {600, 900, 33, {8, 13, 3, 1}},
        {7, 7, 33, {8, 13, 3, 1}},
        {7, 5, 63, {8, 13, 5, 2}},   // animation 5: 61-70 became 0-9
        {7, 1, 25, {8, 13, 1, 25}},  // animation 1 kept its frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Animations << " animations, NextAnimation " << c.NextAnimation);
        const TWad wad = Reorganized(WorkedExample(c.Animations, 40, 45, c.NextAnimation, c.NextFrame));
        EXPECT_EQ(DispatchOf(wad, 0), c.Expected);
    }
}

// Animation 0 lies before every moveable's range: its dispatches keep their
// own frames, and only a NextFrame into a renumbered animation moves.
TEST(DispatchRemap, DispatchesOfAnAnimationInNoRangeMoveOnlyWithTheirTarget) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameStart = 50, .FrameEnd = 60, .NextAnimation = 0,
                                                 .NextFrame = 50, .NumStateChanges = 2})
                                     .Animation({.FrameStart = 100, .FrameEnd = 110, .NextAnimation = 1,
                                                 .NextFrame = 100})
                                     .StateChange(1, 1, 0)
                                     .StateChange(2, 1, 1)
                                     .Dispatch(52, 58, 1, 105)
                                     .Dispatch(53, 57, 0, 55)
                                     .Moveable({.FirstAnimation = 1}));
    // Animation 1 shifts by -100 (100-110 becomes 0-10), so NextFrame 105 becomes 5, while frames
    // 52-58 of animation 0 stay; the second dispatch targets animation 0 itself and nothing in it
    // moves.
    EXPECT_EQ(DispatchOf(wad, 0), (D{52, 58, 1, 5}));
    EXPECT_EQ(DispatchOf(wad, 1), (D{53, 57, 0, 55}));
    EXPECT_EQ(wad.DispatchCount, 2);
}

TEST(CommandRebuild, OnlyTheWordAfterTheTypeWordFollowsTheFrameShift) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Commands({1, 40, 41, 42, 2, 41, 43, 3, 4, 5, 42, 44, 6, 43, 45})
                                     .Animation({.FrameStart = 32, .FrameEnd = 50, .NextFrame = 32,
                                                 .NumCommands = 6, .FirstCommand = 0})
                                     .Moveable({.FirstAnimation = 0}));
    // With a shift of -32 the word after the type word of the type 1, 2, 5 and 6 commands moves
    // (40 to 8, 41 to 9, 42 to 10, 43 to 11); later words and the one-word types 3 and 4 stay.
    EXPECT_EQ(Words(wad.Commands), (std::vector<std::uint16_t>{1, 8, 41, 42, 2, 9, 43, 3, 4, 5, 10, 44, 6, 11, 45}));
}

// Animations that shared their commands get a copy each, moved by their own
// shift; a shift of 0 leaves every word as it was.
TEST(CommandRebuild, SharedCommandsAreCopiedForEachAnimation) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Commands({2, 20, 9, 4})
                                     .Animation({.FrameStart = 10, .FrameEnd = 29, .NextFrame = 10,
                                                 .NumCommands = 2, .FirstCommand = 0})
                                     .Animation({.FrameStart = 0, .FrameEnd = 25, .NextAnimation = 1, .NumCommands = 2,
                                                 .FirstCommand = 0})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = 1}));
    // Animation 0 (10-29, shift -10) gets 2, 10, 9, 4 and animation 1 (0-25, shift 0) its own copy
    // with 20 untouched, so one shared run becomes two runs of 4 words.
    EXPECT_EQ(Words(wad.Commands), (std::vector<std::uint16_t>{2, 10, 9, 4, 2, 20, 9, 4}));
    EXPECT_EQ(FirstCommandsOf(wad), (std::vector<std::uint16_t>{0, 4}));
}

TEST(CommandRebuild, CommandsAlreadyInOrderKeepTheirFirstCommand) {
    const TWad wad = Reorganized(WadBuilder()
                                     .Commands({3, 1, 5, 6, 7, 4, 6, 2, 3})
                                     .Animation({.FrameEnd = 9, .NumCommands = 2, .FirstCommand = 0})
                                     .Animation({.FrameStart = 10, .FrameEnd = 19, .FirstCommand = 77})
                                     .Animation({.FrameStart = 20, .FrameEnd = 29, .NumCommands = 2, .FirstCommand = 5})
                                     .Moveable({.FirstAnimation = 0}));
    // Frames 0-29 already run on from 0, so no word moves; animation 0's run (type 3, then type 1:
    // 5 words) ends at 5, which the empty animation 1 takes instead of 77 and animation 2 already
    // had.
    EXPECT_EQ(FirstCommandsOf(wad), (std::vector<std::uint16_t>{0, 5, 5}));
    EXPECT_EQ(Words(wad.Commands), (std::vector<std::uint16_t>{3, 1, 5, 6, 7, 4, 6, 2, 3}));
}
