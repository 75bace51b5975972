// Phase (d): each moveable's animations are renumbered from frame 0, one
// after the other, and their keyframe blocks laid out anew in range order.
#include <limits>
#include <string>
#include <vector>

#include "Phases.h"
#include "PhaseSupport.h"
#include "Reorganizer.h"

namespace wad::reorganizer {
namespace {

// The animations of one moveable: from its FirstAnimation up to just before
// the next following FirstAnimation of 1 or more (0 and negative ones do not
// end a range), else to the last animation. Only non-empty ranges are kept.
struct TAnimationRange {
    std::int32_t Moveable;
    std::int32_t First;
    std::int32_t Last;
};

std::vector<TAnimationRange> AnimationRanges(const TWad& work) {
    std::vector<TAnimationRange> ranges;
    std::int32_t last = work.AnimationCount - 1;
    for (std::int32_t m = work.MoveableCount - 1; m >= 0; --m) {  // backwards: one pass finds every end
        const std::int32_t first = work.Moveables[static_cast<std::size_t>(m)].FirstAnimation();
        if (first >= 0 && last >= first) ranges.push_back({m, first, last});
        if (first >= 1) last = first - 1;
    }
    return {ranges.rbegin(), ranges.rend()};
}

// Which animations lie in a range, and how many keyframe words the new table
// will hold (a sizing hint: exact unless the rebuild is going to fail).
struct TKeyframePlan {
    std::vector<bool> InRange;
    std::int64_t ExpectedWords = 0;
};

std::int64_t ExpectedBlockWords(const TWadAnimation& a) {
    if (a.KeyframeStep() == 0) return 0;  // the rebuild fails there
    return std::int64_t{a.KeyframeSize()} * KeyframeCount(a.FrameStart(), a.FrameEnd(), a.KeyframeStep());
}

TKeyframePlan PlanKeyframes(const TWad& work, const std::vector<TAnimationRange>& ranges) {
    TKeyframePlan plan;
    plan.InRange.assign(static_cast<std::size_t>(work.AnimationCount), false);
    constexpr std::int64_t beyondAnyTable = std::int64_t{1} << 32;
    const auto count = [&](std::int32_t k) {
        if (plan.ExpectedWords < beyondAnyTable)
            plan.ExpectedWords += ExpectedBlockWords(work.Animations[static_cast<std::size_t>(k)]);
    };
    for (const TAnimationRange& range : ranges) {
        if (range.Last >= work.AnimationCount) break;  // the rebuild fails there
        for (std::int32_t k = range.First; k <= range.Last; ++k) {
            plan.InRange[static_cast<std::size_t>(k)] = true;
            count(k);
        }
    }
    for (std::int32_t k = 0; k < work.AnimationCount; ++k)
        if (!plan.InRange[static_cast<std::size_t>(k)]) count(k);
    return plan;
}

// The most keyframe words a rebuilt table can hold: its byte offsets are
// signed 32-bit.
constexpr std::int64_t MaxKeyframeWords = std::numeric_limits<std::int32_t>::max() / 2;

// Whether the words are copied, or only counted and checked (a rehearsal).
enum class TCopy { Words, ChecksOnly };

// Appends animation k's block of `keyframes` keyframes, read from its old
// offset, and points its KeyframeOffset there. KeyframeWordCount is the
// running word count.
void AppendKeyframeBlock(const TWad& source, TWad& work, std::int32_t k, std::int32_t keyframes, TCopy copy) {
    TWadAnimation& a = work.Animations[static_cast<std::size_t>(k)];
    a.SetKeyframeOffset(checked_mul(work.KeyframeWordCount, 2));
    const std::int32_t words = checked_mul(a.KeyframeSize(), keyframes);
    work.KeyframeWordCount = checked_add(work.KeyframeWordCount, words);

    // An odd byte offset loses its half word; division truncates toward zero.
    const std::int32_t oldFirst = source.Animations[static_cast<std::size_t>(k)].KeyframeOffset() / 2;
    const auto block = OldRun(Counted(source.Keyframes, source.KeyframeWordCount), oldFirst, words, "old keyframe words");
    if (copy == TCopy::Words) work.Keyframes.Append(block.data(), block.size());
}

// Renumbers animation k to start at `frame` and lays out its keyframes;
// returns the frame after its last.
std::int32_t RenumberAnimation(const TWad& source, TWad& work, std::int32_t k, std::int32_t frame, TCopy copy) {
    TWadAnimation& a = work.Animations[static_cast<std::size_t>(k)];
    // The working copy's frames at this moment: an animation in two ranges
    // is counted again from the numbering the first range gave it.
    const std::int32_t keyframes = KeyframeCount(a.FrameStart(), a.FrameEnd(), a.KeyframeStep());
    const std::int32_t length = checked_sub(a.FrameEnd(), a.FrameStart());
    const std::uint16_t end = NewField<std::uint16_t>(checked_add(length, frame), "new FrameEnd");
    a.SetFrameEnd(end);
    a.SetFrameStart(NewField<std::uint16_t>(frame, "new FrameStart"));
    AppendKeyframeBlock(source, work, k, keyframes, copy);
    return std::int32_t{end} + 1;
}

// NextFrame follows its target animation into the new numbering, as far as
// the target is renumbered by now.
void MoveNextFrame(const TWad& source, TWad& work, std::int32_t k) {
    TWadAnimation& a = work.Animations[static_cast<std::size_t>(k)];
    const std::uint16_t next = a.NextAnimation();
    const std::size_t n = Within([&] { return "NextAnimation " + std::to_string(next); },
                                 [&] { return checked_index(next, work.Animations.size()); });
    const std::int32_t moved = checked_add(checked_sub(work.Animations[n].FrameStart(), source.Animations[n].FrameStart()),
                                           source.Animations[static_cast<std::size_t>(k)].NextFrame());
    a.SetNextFrame(NewField<std::uint16_t>(moved, "new NextFrame"));
}

void RebuildRange(const TWad& source, TWad& work, const TAnimationRange& range, TCopy copy) {
    if (range.Last >= work.AnimationCount)
        Fail(TFailure::RangeCheck, "animations " + std::to_string(range.First) + " to " + std::to_string(range.Last) +
                                       ", table holds " + std::to_string(work.AnimationCount));
    std::int32_t frame = 0;
    for (std::int32_t k = range.First; k <= range.Last; ++k)
        frame = InRecord("animation", k, [&] { return RenumberAnimation(source, work, k, frame, copy); });
    for (std::int32_t k = range.First; k <= range.Last; ++k)
        InRecord("animation", k, [&] { MoveNextFrame(source, work, k); });
}

// One pass of the phase over the working copy.
void KeyframePass(const TWad& source, TWad& work, const std::vector<TAnimationRange>& ranges,
                  const TKeyframePlan& plan, TCopy copy) {
    work.Keyframes.Clear();
    work.KeyframeWordCount = 0;
    if (copy == TCopy::Words) ReserveHint(work.Keyframes, plan.ExpectedWords);

    for (const TAnimationRange& range : ranges)
        InRecord("moveable", range.Moveable, [&] { RebuildRange(source, work, range, copy); });

    // An animation outside every range keeps its frames, but its keyframes
    // must not be lost: they follow all ranges, in animation order.
    for (std::int32_t k = 0; k < work.AnimationCount; ++k) {
        if (plan.InRange[static_cast<std::size_t>(k)]) continue;
        InRecord("animation", k, [&] {
            const TWadAnimation& a = work.Animations[static_cast<std::size_t>(k)];
            AppendKeyframeBlock(source, work, k, KeyframeCount(a.FrameStart(), a.FrameEnd(), a.KeyframeStep()), copy);
        });
    }
}

}  // namespace

void RebuildKeyframes(const TWad& source, TWad& work) {
    const std::vector<TAnimationRange> ranges = AnimationRanges(work);
    const TKeyframePlan plan = PlanKeyframes(work, ranges);

    // Overlapping ranges can make a small file ask for a table past the
    // largest one possible. Such a rebuild is bound to fail, and copying
    // gigabytes first would only delay the failure: rehearse it with every
    // check but no copying, so it fails as it would, at the same record.
    if (plan.ExpectedWords > MaxKeyframeWords) {
        TWadArray<TWadAnimation> before;
        before.Append(work.Animations.data(), work.Animations.size());
        KeyframePass(source, work, ranges, plan, TCopy::ChecksOnly);
        work.Animations = std::move(before);  // the estimate was high after all: do it for real
    }
    KeyframePass(source, work, ranges, plan, TCopy::Words);
}

}  // namespace wad::reorganizer
