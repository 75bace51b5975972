// The frame-range repair and the keyframe count.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "Reorganizer.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// One expected outcome of KeyframeCount: a count, or, when Count is empty, the failure whose
// message the call must throw; Failure matters only in that second case.
struct KeyframeCase {
    std::int32_t Start, End, Step;
    std::optional<std::int32_t> Count;  // none: the failure below
    TFailure Failure = TFailure::RangeCheck;
};

}  // namespace

TEST(KeyframeCount, GivesTheStoredKeyframesOrTheFloatingPointFailure) {
    // For negative steps, 10 / -3 + 1 = -2.33 keeps its whole part -2 and adds one, giving -1. An
    // end of int32 max from start 0 fails the result's range check, while from start -2 the span
    // itself overflows first.
    const KeyframeCase cases[] = {
        {0, 10, 1, 11},
        {0, 10, 2, 6},
        {0, 10, 3, 5},
        {0, 10, 10, 2},
        {0, 10, 11, 2},
        {100, 130, 4, 9},
        {5, 5, 1, 1},
        {5, 65535, 4, 1},  // end taken as 5
        {7, 3, 2, 1},      // end taken as 7
        {0, 65534, 1, 65535},
        {0, 65534, 255, 258},
        {0, 65535, 1, 1},
        {3, 9, 0, std::nullopt, TFailure::DivisionByZero},
        {4, 4, 0, std::nullopt, TFailure::InvalidOperation},
        {4, 65535, 0, std::nullopt, TFailure::InvalidOperation},
        {9, 3, 0, std::nullopt, TFailure::InvalidOperation},
        // Outside the rebuild's argument ranges: the whole part of x, plus
        // one when x has a fraction; the span's and the result's checks.
        {0, 10, -3, -1},
        {0, 10, -5, -1},
        {0, std::numeric_limits<std::int32_t>::max(), 1, std::nullopt, TFailure::RangeCheck},
        {-2, std::numeric_limits<std::int32_t>::max(), 1, std::nullopt, TFailure::IntegerOverflow},
    };
    for (const KeyframeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << ", " << c.End << ", " << c.Step);
        if (c.Count) {
            EXPECT_EQ(KeyframeCount(c.Start, c.End, c.Step), *c.Count);
            continue;
        }
        // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases when a call returns
        // instead of throwing.
        try {
            KeyframeCount(c.Start, c.End, c.Step);
            ADD_FAILURE() << "no failure";
        } catch (const EWadError& e) {
            // Messages are compared through FailureMessage, so each case names a failure kind
            // rather than its text.
            EXPECT_EQ(e.Message(), FailureMessage(c.Failure));
        }
    }
}

// Each step from 1 to 255 is checked against every span below 600 and every 97th span above it.
// The largest span reached, 600 + 97 * 669 = 65493, keeps every end below 65535, so no end is
// replaced by the start. ASSERT_EQ stops at the first mismatch instead of reporting thousands of
// them.
TEST(KeyframeCount, EqualsTheFloatingPointRoundingForEveryRebuildArgument) {
    for (std::int32_t step = 1; step <= 255; ++step)
        for (std::int32_t span = 0; span <= 65534; span += (span < 600 ? 1 : 97)) {
            const double x = static_cast<double>(span) / step + 1;
            const auto whole = static_cast<std::int32_t>(x);
            // Rounds x up when it has a fraction, which for these positive x is the ceiling: span
            // 7, step 2 gives 3.5 + 1 = 4.5, so 5.
            const std::int32_t expected = x == whole ? whole : whole + 1;
            ASSERT_EQ(KeyframeCount(1, 1 + span, step), expected) << span << " / " << step;
        }
}

// Three records get counted: the end 65535, the end below its start, and the start 65535, whose
// end 65535 is rewritten to that same value. Ends equal to or above the start stay.
TEST(RepairFrameRanges, RewritesUnusableEndsToOneFrameAndCountsThem) {
    struct Case {
        std::uint16_t Start, End, RepairedEnd;
        bool Counted;
    };
    const Case cases[] = {
        {12, 65535, 12, true}, {12, 7, 12, true},  {12, 12, 12, false},
        {12, 40, 40, false},   {65535, 65535, 65535, true}, {0, 0, 0, false},
    };
    WadBuilder b;
    for (const Case& c : cases) b.Animation({.FrameStart = c.Start, .FrameEnd = c.End, .NextFrame = 3});
    TWad wad = b.Build();
    // The copy keeps the unrepaired bytes, from which each expected record is built.
    TWad before;
    CopyWad(wad, before);

    EXPECT_EQ(RepairFrameRanges(wad), 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wad.Animations[i].FrameEnd(), cases[i].RepairedEnd);
        // Built from the unrepaired record with only FrameEnd replaced, so the whole-record
        // comparison also covers NextFrame and every other field.
        TWadAnimation expected = before.Animations[i];
        expected.SetFrameEnd(cases[i].RepairedEnd);
        EXPECT_EQ(wad.Animations[i].Raw, expected.Raw);  // no other byte touched
    }

    // A second run finds only the ranges that 65535 starts keep unusable.
    EXPECT_EQ(RepairFrameRanges(wad), 1);
}

// AnimationCount, not the size of Animations, bounds the walk: the loaded record with end 65535
// stays unrepaired for zero and for negative counts down to one above the int32 minimum.
TEST(RepairFrameRanges, EmptyAndNegativeCountsVisitNothing) {
    for (std::int32_t count : {0, -1, -2147483647}) {
        TWad wad = WadBuilder().Animation({.FrameStart = 5, .FrameEnd = 65535}).Build();
        wad.AnimationCount = count;
        EXPECT_EQ(RepairFrameRanges(wad), 0) << count;
        EXPECT_EQ(wad.Animations[0].FrameEnd(), 65535);
    }
}

// Unlike -2147483647 in the test above, the int32 minimum throws, and the record still holds end
// 65535 afterwards, so the failure comes before any rewrite.
TEST(RepairFrameRanges, LowestCountOverflowsBeforeAnyChange) {
    TWad wad = WadBuilder().Animation({.FrameStart = 5, .FrameEnd = 65535}).Build();
    wad.AnimationCount = std::numeric_limits<std::int32_t>::min();
    try {
        RepairFrameRanges(wad);
        FAIL() << "no failure";
    } catch (const EWadError& e) {
        EXPECT_EQ(e.Message(), "Integer overflow");
    }
    EXPECT_EQ(wad.Animations[0].FrameEnd(), 65535);
}
