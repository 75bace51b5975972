// The frame of the fix: repair in place, rebuild in a working copy, hand the
// result back only when every phase has succeeded.
#include <algorithm>

#include "Phases.h"
#include "PhaseSupport.h"
#include "Reorganizer.h"

namespace wad {
namespace {

template <typename T>
void CopyTable(const TWadArray<T>& from, std::int32_t count, TWadArray<T>& to) {
    const auto elements = reorganizer::Counted(from, count);
    to.ResizeForOverwrite(elements.size());
    std::copy(elements.begin(), elements.end(), to.begin());
}

// The working copy holds only what the phases write: the animations and
// moveables, copied, and the five tables they rebuild from empty. The
// sections no phase touches would come back unchanged, so they stay in the
// caller's record instead of being copied there and back. The record is
// still checked as a full copy would check it, with the same failures.
TWad MakeWorkingCopy(const TWad& source) {
    CheckCopyable(source);
    TWad work;
    work.AnimationCount = source.AnimationCount;
    CopyTable(source.Animations, source.AnimationCount, work.Animations);
    work.MoveableCount = source.MoveableCount;
    CopyTable(source.Moveables, source.MoveableCount, work.Moveables);
    return work;
}

// Moves the rebuilt tables into the caller's record; the tables it held are
// released. Cannot fail, so the record is never left half replaced.
void HandBack(TWad& work, TWad& wad) noexcept {
    wad.Animations = std::move(work.Animations);
    wad.StateChangeCount = work.StateChangeCount;
    wad.StateChanges = std::move(work.StateChanges);
    wad.DispatchCount = work.DispatchCount;
    wad.Dispatches = std::move(work.Dispatches);
    wad.CommandWordCount = work.CommandWordCount;
    wad.Commands = std::move(work.Commands);
    wad.LinkWordCount = work.LinkWordCount;
    wad.Links = std::move(work.Links);
    wad.KeyframeWordCount = work.KeyframeWordCount;
    wad.Keyframes = std::move(work.Keyframes);
    wad.Moveables = std::move(work.Moveables);
}

}  // namespace

void ReorganizeWad(TWad& wad) {
    RepairFrameRanges(wad);
    const TWad& source = wad;  // only read from here until the hand-back
    TWad work = MakeWorkingCopy(source);

    using namespace reorganizer;
    RebuildStateChanges(source, work);
    RebuildDispatches(source, work);
    RebuildLinks(source, work);
    RebuildKeyframes(source, work);
    RemapDispatchFrames(source, work);
    RebuildCommands(source, work);

    HandBack(work, wad);
}

}  // namespace wad
