// Phase (e): every dispatch's frames follow their animations into the new
// numbering.
#include <string>

#include "Phases.h"
#include "PhaseSupport.h"

namespace wad::reorganizer {
namespace {

// How far animation a's frames moved in phase (d); 0 when it was left alone.
std::int32_t FrameShift(const TWad& source, const TWad& work, std::size_t a) {
    return checked_sub(work.Animations[a].FrameStart(), source.Animations[a].FrameStart());
}

void RemapDispatch(const TWad& source, TWad& work, std::int32_t i, TWadDispatch& d) {
    const auto owner = static_cast<std::size_t>(i);
    const std::int32_t shift = FrameShift(source, work, owner);
    d.SetLowFrame(NewField<std::uint16_t>(checked_add(d.LowFrame(), shift), "new LowFrame"));
    // HighFrame keeps its distance from the end of its animation.
    const std::int32_t fromEnd = checked_sub(source.Animations[owner].FrameEnd(), d.HighFrame());
    d.SetHighFrame(NewField<std::uint16_t>(checked_sub(work.Animations[owner].FrameEnd(), fromEnd), "new HighFrame"));

    // A target beyond the animation table means the dispatch's own animation.
    std::size_t target = d.NextAnimation();
    if (target >= work.Animations.size()) {
        d.SetNextAnimation(NewField<std::uint16_t>(i, "new NextAnimation"));
        target = owner;
    }
    d.SetNextFrame(NewField<std::uint16_t>(checked_add(d.NextFrame(), FrameShift(source, work, target)), "new NextFrame"));
}

}  // namespace

// Walks the runs that (a) and (b) built, so each dispatch is visited once,
// with the animation that owns it.
void RemapDispatchFrames(const TWad& source, TWad& work) {
    const auto dispatches = std::span(work.Dispatches.data(), work.Dispatches.size());
    for (std::int32_t i = 0; i < work.AnimationCount; ++i) {
        const TWadAnimation& a = work.Animations[static_cast<std::size_t>(i)];
        for (std::int32_t s = a.FirstStateChange(); s < a.FirstStateChange() + a.NumStateChanges(); ++s) {
            const TWadStateChange& change = at(work.StateChanges, s);
            const std::size_t first = change.FirstDispatch();
            for (std::size_t d = first; d < first + change.NumDispatches(); ++d)
                Within([&] { return "animation " + std::to_string(i) + ", dispatch " + std::to_string(d); },
                       [&] { RemapDispatch(source, work, i, at(dispatches, d)); });
        }
    }
}

}  // namespace wad::reorganizer
