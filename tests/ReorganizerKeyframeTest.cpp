// The keyframe rebuild and the renumbering of each moveable's frames.
#include <gtest/gtest.h>

#include <numeric>

#include "Reorganizer.h"
#include "ReorganizeSupport.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// A start and end pair, so a whole table of frame ranges is checked in one comparison.
struct Frames {
    std::uint16_t Start, End;
    bool operator==(const Frames&) const = default;
};

std::vector<Frames> FramesOf(const TWad& w) {
    std::vector<Frames> out;
    for (const auto& a : w.Animations) out.push_back({a.FrameStart(), a.FrameEnd()});
    return out;
}

// Byte offsets into the rebuilt keyframe table, in animation order.
std::vector<std::int32_t> KeyframeOffsetsOf(const TWad& w) {
    std::vector<std::int32_t> out;
    for (const auto& a : w.Animations) out.push_back(a.KeyframeOffset());
    return out;
}

// Returns words consecutive values from first: Counting(100, 20) is 100..119, which matches a run
// copied from an old table whose words hold their own index.
std::vector<std::uint16_t> Counting(std::uint16_t first, int words) {
    std::vector<std::uint16_t> out(static_cast<std::size_t>(words));
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Concatenates runs in the order given, to spell out an expected keyframe table.
std::vector<std::uint16_t> Joined(std::initializer_list<std::vector<std::uint16_t>> parts) {
    std::vector<std::uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// Four moveables with FirstAnimation 0, -1, 3 and 5 over seven animations;
// keyframe words hold their own old index.
TEST(KeyframeRebuild, RenumbersEachMoveablesAnimationsFromZero) {
    // Keyframe words per animation are KeyframeSize times KeyframeCount. Animation 0 spans 20
    // frames by step 20, so 2 keyframes and 20 words read from word 200 / 2 = 100. Animation 1
    // spans 9 by step 9, also 20 words, from word 140. Animation 2 has one frame and 20 words from
    // word 160. Animations 4 to 6 add none.
    WadBuilder b;
    b.KeyframeRun(600)
        .Animation({.KeyframeOffset = 200, .KeyframeStep = 20, .KeyframeSize = 10, .FrameStart = 0, .FrameEnd = 20})
        .Animation({.KeyframeOffset = 280, .KeyframeStep = 9, .KeyframeSize = 10, .FrameStart = 21, .FrameEnd = 30,
                    .NextAnimation = 1, .NextFrame = 25})
        .Animation({.KeyframeOffset = 320, .KeyframeStep = 1, .KeyframeSize = 20, .FrameStart = 31, .FrameEnd = 31})
        .Animation({.KeyframeOffset = 1000, .KeyframeStep = 9, .KeyframeSize = 10, .FrameStart = 32, .FrameEnd = 50,
                    .NextAnimation = 4, .NextFrame = 55})
        .Animation({.FrameStart = 51, .FrameEnd = 60, .NextAnimation = 3, .NextFrame = 40})
        .Animation({.FrameStart = 61, .FrameEnd = 70, .NextAnimation = 5, .NextFrame = 61})
        .Animation({.FrameStart = 71, .FrameEnd = 75, .NextAnimation = 5, .NextFrame = 65})
        .Moveable({.FirstAnimation = 0})
        .Moveable({.FirstAnimation = -1})
        .Moveable({.FirstAnimation = 3})
        .Moveable({.FirstAnimation = 5});
    const TWad wad = Reorganized(b);

    // Moveable 2's range is animations 3 and 4, so 32..50 becomes 0..18 and 51..60 becomes 19..28;
    // moveable 3's range restarts at 0 with 61..70. Moveable 0's frames already start at 0 and
    // keep their values.
    EXPECT_EQ(FramesOf(wad), (std::vector<Frames>{{0, 20}, {21, 30}, {31, 31}, {0, 18}, {19, 28}, {0, 9}, {10, 14}}));
    // Each NextFrame moves by its target's shift: animation 3 aims at frame 55 of animation 4,
    // which moved from 51 to 19, so 55 - 32 = 23; animation 4 aims back at frame 40 of animation
    // 3, giving 8. Animation 3's target comes later in the same range and is still shifted.
    const std::uint16_t nextFrames[] = {0, 25, 0, 23, 8, 0, 4};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(wad.Animations[k].NextFrame(), nextFrames[k]) << k;

    // Animation 3 is reached with W = 60: offset 120, old words 500..529 to new 60..89.
    EXPECT_EQ(KeyframeOffsetsOf(wad), (std::vector<std::int32_t>{0, 40, 80, 120, 180, 180, 180}));
    // 20 + 20 + 20 + 30 words; animations 4 to 6 add none, and all three take the running offset
    // 180.
    EXPECT_EQ(wad.KeyframeWordCount, 90);
    EXPECT_EQ(Words(wad.Keyframes), Joined({Counting(100, 20), Counting(140, 20), Counting(160, 20), Counting(500, 30)}));
}

// Two moveables with FirstAnimation 0 before one with 2: both own animations
// 0 and 1, which are renumbered and laid out once per range; the first
// copies stay, with nothing pointing at them.
TEST(KeyframeRebuild, OverlappingRangesProcessSharedAnimationsOncePerRange) {
    // The first pass renumbers 100..104 and 105..109 to 0..4 and 5..9 and lays out ten words; the
    // second pass finds those frames unchanged and lays out the same values again after them.
    const TWad wad = Reorganized(WadBuilder()
                                     .KeyframeRun(30)
                                     .Animation({.KeyframeOffset = 0, .KeyframeSize = 1, .FrameStart = 100,
                                                 .FrameEnd = 104, .NextAnimation = 1, .NextFrame = 107})
                                     .Animation({.KeyframeOffset = 20, .KeyframeSize = 1, .FrameStart = 105,
                                                 .FrameEnd = 109, .NextAnimation = 0, .NextFrame = 102})
                                     .Animation({.KeyframeOffset = 40, .KeyframeSize = 1, .FrameStart = 200,
                                                 .FrameEnd = 202, .NextAnimation = 2, .NextFrame = 200})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = 2}));
    EXPECT_EQ(FramesOf(wad), (std::vector<Frames>{{0, 4}, {5, 9}, {0, 2}}));
    // Old words 0..4 and 10..14 appear twice, then animation 2's three words from old word 40 / 2
    // = 20.
    EXPECT_EQ(Words(wad.Keyframes), Joined({Counting(0, 5), Counting(10, 5), Counting(0, 5), Counting(10, 5), Counting(20, 3)}));
    // The offsets point at the second copies, 2 * 10 = 20 and 2 * 15 = 30, then at 2 * 20 = 40 for
    // animation 2.
    EXPECT_EQ(KeyframeOffsetsOf(wad), (std::vector<std::int32_t>{20, 30, 40}));
    // The shift of -100 applies once: 107 becomes 7 in the first pass, and the second pass, with a
    // shift of zero, leaves it there.
    EXPECT_EQ(wad.Animations[0].NextFrame(), 7);
    EXPECT_EQ(wad.Animations[1].NextFrame(), 2);
}

// The second pass counts keyframes from the frames the first pass gave: an
// animation renumbered to end at 65535 counts as one frame then.
TEST(KeyframeRebuild, OverlapCountsKeyframesFromTheWorkingCopysFramesAtThatMoment) {
    WadBuilder b;
    // Animation 0 holds 65001 keyframes of one word each; animation 1's 535 frames follow it, so
    // the first pass places them at 65001..65535.
    b.KeyframeRun(65536)
        .Animation({.KeyframeOffset = 0, .KeyframeSize = 1, .FrameStart = 0, .FrameEnd = 65000})
        .Animation({.KeyframeOffset = 2 * 65001, .KeyframeSize = 1, .FrameStart = 100, .FrameEnd = 634,
                    .NextAnimation = 1, .NextFrame = 100})
        .Animation({})
        .Moveable({.FirstAnimation = 0})
        .Moveable({.FirstAnimation = 0})
        .Moveable({.FirstAnimation = 2});
    const TWad wad = Reorganized(b);
    EXPECT_EQ(wad.Animations[1].FrameStart(), 65001);
    EXPECT_EQ(wad.Animations[1].FrameEnd(), 65535);
    // The first pass lays out 65001 + 535 words, so the second pass starts there.
    const std::int32_t secondPass = 65001 + 535;
    EXPECT_EQ(wad.Animations[0].KeyframeOffset(), 2 * secondPass);
    EXPECT_EQ(wad.Animations[1].KeyframeOffset(), 2 * (secondPass + 65001));
    // In the second pass animation 1's end is 65535, which KeyframeCount takes as the start, so it
    // adds a single word instead of 535.
    EXPECT_EQ(wad.KeyframeWordCount, secondPass + 65001 + 1);
    // That single word is old word 65001, the first of animation 1's block.
    EXPECT_EQ(wad.Keyframes[static_cast<std::size_t>(secondPass + 65001)].Get(), 65001);
}

// Moveable 0 starts at 3, but moveable 1 at 2 ends its range before it
// begins: the range is empty. Animations 0 and 1 lie in no range: their
// frames stay, and their keyframes follow all ranges in animation order.
TEST(KeyframeRebuild, AnimationsInNoRangeKeepFramesAndGetKeyframesAfterAllRanges) {
    WadBuilder b;
    b.KeyframeRun(50);
    // Animation k starts at 10 * (k + 1), reads one word per keyframe from old word 10 * k, and
    // aims NextFrame at its own start; animation 4 has a single frame.
    for (std::uint16_t k = 0; k < 5; ++k) {
        const auto start = static_cast<std::uint16_t>(10 * (k + 1));
        b.Animation({.KeyframeOffset = 20 * k, .KeyframeSize = 1, .FrameStart = start,
                     .FrameEnd = static_cast<std::uint16_t>(k == 4 ? start : start + 1), .NextAnimation = k,
                     .NextFrame = start});
    }
    b.Moveable({.FirstAnimation = 3}).Moveable({.FirstAnimation = 2});
    const TWad wad = Reorganized(b);

    // Moveable 1's range covers animations 2 to 4, renumbered from 30..31, 40..41 and 50 to 0..1,
    // 2..3 and 4; animations 0 and 1 keep 10..11 and 20..21.
    EXPECT_EQ(FramesOf(wad), (std::vector<Frames>{{10, 11}, {20, 21}, {0, 1}, {2, 3}, {4, 4}}));
    EXPECT_EQ(Words(wad.Keyframes), (std::vector<std::uint16_t>{20, 21, 30, 31, 40, 0, 1, 10, 11}));
    // The range's animations take offsets 0, 4 and 8 for 2, 2 and 1 words; then animation 0 takes
    // 2 * 5 = 10 and animation 1 takes 2 * 7 = 14.
    EXPECT_EQ(KeyframeOffsetsOf(wad), (std::vector<std::int32_t>{10, 14, 0, 4, 8}));
    const std::uint16_t nextFrames[] = {10, 20, 0, 2, 4};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(wad.Animations[k].NextFrame(), nextFrames[k]) << k;
}

TEST(KeyframeRebuild, RangeEndsOnlyAtAFollowingFirstAnimationOfOneOrMore) {
    // Animations 0 and 1 come out as 0..1 and 2..4 and animation 2 as 0, so only moveable 3's 2
    // splits them; the repeated 0 and the -3 end nothing.
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameStart = 5, .FrameEnd = 6, .NextFrame = 5})
                                     .Animation({.FrameStart = 7, .FrameEnd = 9, .NextFrame = 5})
                                     .Animation({.FrameStart = 30, .FrameEnd = 30, .NextAnimation = 2, .NextFrame = 30})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = -3})
                                     .Moveable({.FirstAnimation = 2}));
    EXPECT_EQ(FramesOf(wad), (std::vector<Frames>{{0, 1}, {2, 4}, {0, 0}}));
}

// An animation whose NextAnimation is renumbered only by a later moveable
// keeps its NextFrame.
TEST(KeyframeRebuild, NextFrameIntoALaterMoveableStaysAsItWas) {
    // Moveable 1 renumbers animation 1 from 10 to 0 only after animation 0's range is done, so
    // animation 0's NextFrame 12 is not moved; animation 1's target, animation 0, has a shift of
    // zero.
    const TWad wad = Reorganized(WadBuilder()
                                     .Animation({.FrameStart = 0, .FrameEnd = 4, .NextAnimation = 1, .NextFrame = 12})
                                     .Animation({.FrameStart = 10, .FrameEnd = 14, .NextAnimation = 0, .NextFrame = 3})
                                     .Moveable({.FirstAnimation = 0})
                                     .Moveable({.FirstAnimation = 1}));
    EXPECT_EQ(wad.Animations[1].FrameStart(), 0);
    EXPECT_EQ(wad.Animations[0].NextFrame(), 12);
    EXPECT_EQ(wad.Animations[1].NextFrame(), 3);
}

// An animation without keyframe words takes the running offset and adds
// nothing; an old byte offset loses its half word, truncated toward zero.
TEST(KeyframeRebuild, ReadsTheOldBlockAtTheWordOfItsByteOffset) {
    struct Case {
        std::int32_t OldOffset;
        std::uint16_t FirstWord;
    };
    // Old offsets 6 and 7 both read from word 3, offset 1 reads from word 0, and -1 divided by 2
    // also truncates to 0; animation 1's single keyframe of size 2 copies two words.
    for (const Case c : {Case{6, 3}, Case{7, 3}, Case{1, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.OldOffset);
        const TWad wad = Reorganized(WadBuilder()
                                         .KeyframeRun(10)
                                         .Animation({.KeyframeOffset = 9, .KeyframeSize = 0, .FrameEnd = 3})
                                         .Animation({.KeyframeOffset = c.OldOffset, .KeyframeSize = 2,
                                                     .FrameStart = 4, .FrameEnd = 4})
                                         .Moveable({.FirstAnimation = 0}));
        // Animation 0 has KeyframeSize 0, so both animations take offset 0, and the table holds
        // only animation 1's two words.
        EXPECT_EQ(KeyframeOffsetsOf(wad), (std::vector<std::int32_t>{0, 0}));
        EXPECT_EQ(Words(wad.Keyframes), Counting(c.FirstWord, 2));
    }
}
