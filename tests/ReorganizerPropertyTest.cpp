// One property over many generated well-formed records: after the fix every
// table holds its runs in owner order with no gaps, every animation's content
// is what it was once frames are made relative to its own FrameStart, and
// fixing the result again changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Reorganizer.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

namespace {

// A small deterministic generator, the same on every platform.
class Rng {
public:
    // The state is the seed times a fixed constant plus one, so seed 0 starts from state 1.
    explicit Rng(std::uint64_t seed) : State_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A 64-bit linear congruential step; the shift by 33 returns the top 31 bits of the state.
    std::uint32_t Next() {
        State_ = State_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(State_ >> 33);
    }
    // Maps a draw to 0..n-1 by remainder; n must be at least one, and every call in this file
    // meets that.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    // Keeps the low 16 bits of a draw, for random table words.
    std::uint16_t Word() { return static_cast<std::uint16_t>(Next()); }

private:
    std::uint64_t State_;
};

// Places owners' runs into one old table in a shuffled order, with unowned
// elements between them; returns each owner's old start.
template <typename T, typename Garbage>
std::vector<int> Scatter(Rng& rng, const std::vector<std::vector<T>>& runs, std::vector<T>& table, Garbage garbage) {
    std::vector<int> order(runs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Fisher–Yates shuffle of the owner order: for each position i - 1 from the end, an index from
    // 0 to i - 1 is drawn and swapped in.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
    std::vector<int> starts(runs.size(), 0);
    for (int owner : order) {
        // Zero to two unowned elements go before each run, so the old table has gaps as well as
        // owners out of order.
        for (int g = rng.Below(3); g > 0; --g) table.push_back(garbage());
        // Starts are stored by owner index, not by placement, so callers look up an owner's run
        // directly; an empty run still gets the table size at that moment.
        starts[static_cast<std::size_t>(owner)] = static_cast<int>(table.size());
        table.insert(table.end(), runs[static_cast<std::size_t>(owner)].begin(), runs[static_cast<std::size_t>(owner)].end());
    }
    return starts;
}

// One generated animation: its moveable, its first frame, its length (end minus start), and the
// index of the last animation of the same moveable.
struct GenAnimation {
    int Moveable, Start, Length, RangeLast;
};

// Words per command, type word included, indexed by types 1..6, so index 0 is never drawn. Word 1,
// when present, holds a frame of the owning animation, which the check shifts.
constexpr std::uint8_t CommandWords[] = {0, 4, 3, 1, 1, 3, 3};

// Each moveable gets 0 to 3 animations, laid out consecutively, so FirstAnimation values rise and
// no two ranges overlap; a moveable without animations gets -1.
TWad Generate(std::uint64_t seed) {
    Rng rng(seed);
    std::vector<GenAnimation> gen;
    std::vector<Mov> moveables;
    for (int m = 0, count = 1 + rng.Below(5); m < count; ++m) {
        const int animations = rng.Below(4);
        moveables.push_back({.NumMeshes = static_cast<std::uint16_t>(rng.Below(4)),
                             .FirstAnimation = static_cast<std::int16_t>(animations ? gen.size() : -1),
                             .Filler = static_cast<std::uint8_t>(rng.Next())});
        for (int k = 0; k < animations; ++k) gen.push_back({m, rng.Below(3000), rng.Below(40), 0});
    }
    for (auto& a : gen) {
        // Animations are in moveable order, so stepping back over later moveables' animations
        // stops at the last animation of a's own moveable.
        int last = static_cast<int>(gen.size()) - 1;
        while (gen[static_cast<std::size_t>(last)].Moveable > a.Moveable) --last;
        a.RangeLast = last;
    }
    // A random frame within animation k's generated frames, Start..Start+Length, even when
    // FrameEnd is replaced below.
    const auto frameIn = [&](int k) {
        const GenAnimation& a = gen[static_cast<std::size_t>(k)];
        return static_cast<std::uint16_t>(a.Start + rng.Below(a.Length + 1));
    };
    const int animationCount = static_cast<int>(gen.size());

    // Each animation's own runs, built before they are scattered.
    std::vector<std::vector<TWadStateChange>> changeRuns(gen.size());
    std::vector<std::vector<std::vector<TWadDispatch>>> dispatchRuns(gen.size());
    std::vector<std::vector<std::uint16_t>> commandRuns(gen.size()), keyframeRuns(gen.size());
    std::vector<Anim> anims;
    for (int k = 0; k < animationCount; ++k) {
        const GenAnimation& g = gen[static_cast<std::size_t>(k)];
        Anim a{.KeyframeStep = static_cast<std::uint8_t>(1 + rng.Below(5)),
               .KeyframeSize = static_cast<std::uint8_t>(rng.Below(4)),
               .FrameStart = static_cast<std::uint16_t>(g.Start),
               .FrameEnd = static_cast<std::uint16_t>(g.Start + g.Length),
               .Filler = static_cast<std::uint8_t>(rng.Next())};
        // Half of the single-frame animations get an end that RepairFrameRanges rewrites: 65535,
        // or start - 1, which for start 0 also wraps to 65535.
        if (g.Length == 0 && rng.Below(2)) a.FrameEnd = rng.Below(2) ? 65535 : static_cast<std::uint16_t>(g.Start - 1);
        // Targets renumbered before this animation's NextFrame is moved.
        a.NextAnimation = static_cast<std::uint16_t>(rng.Below(g.RangeLast + 1));
        // NextFrame is drawn in the target's own frames, and the check expects it moved by the
        // target's shift.
        a.NextFrame = frameIn(a.NextAnimation);
        a.NumStateChanges = static_cast<std::uint16_t>(rng.Below(3));
        for (int s = 0; s < a.NumStateChanges; ++s) {
            std::vector<TWadDispatch> run;
            for (int d = rng.Below(3); d > 0; --d) {
                const std::uint16_t low = frameIn(k);
                // High runs from low to the animation's last generated frame, since the draw is
                // below Start + Length - low + 1: start 10, length 5 and low 12 give a high of
                // 12..15.
                const auto high = static_cast<std::uint16_t>(low + rng.Below(g.Start + g.Length - low + 1));
                // Dispatch targets may be any animation, later moveables included; the check still
                // expects their NextFrame moved by the target's full shift.
                const auto target = static_cast<std::uint16_t>(rng.Below(animationCount));
                run.push_back(MakeDispatch(low, high, target, frameIn(target)));
            }
            dispatchRuns[static_cast<std::size_t>(k)].push_back(run);
        }
        a.NumCommands = static_cast<std::uint16_t>(rng.Below(4));
        for (int q = 0; q < a.NumCommands; ++q) {
            const auto type = static_cast<std::uint16_t>(1 + rng.Below(6));
            commandRuns[static_cast<std::size_t>(k)].push_back(type);
            for (int w = 1; w < CommandWords[type]; ++w)
                commandRuns[static_cast<std::size_t>(k)].push_back(w == 1 ? frameIn(k) : rng.Word());
        }
        // Counting from a possibly replaced end gives one keyframe for 65535 or for an end below
        // the start, the same as after the repair the test applies before reorganizing.
        const int keyframes = KeyframeCount(a.FrameStart, a.FrameEnd, a.KeyframeStep);
        for (int w = a.KeyframeSize * keyframes; w > 0; --w) keyframeRuns[static_cast<std::size_t>(k)].push_back(rng.Word());
        anims.push_back(a);
    }

    // Dispatch runs belong to state changes, which then form the animations' runs.
    std::vector<std::vector<TWadDispatch>> flatDispatchRuns;
    // Dispatch runs are flattened in animation order, then in state-change order; the index s
    // below walks the same order to find each run's scattered start.
    for (const auto& perAnimation : dispatchRuns) flatDispatchRuns.insert(flatDispatchRuns.end(), perAnimation.begin(), perAnimation.end());
    std::vector<TWadDispatch> dispatches;
    const auto dispatchStarts = Scatter(rng, flatDispatchRuns, dispatches, [&] { return MakeDispatch(rng.Word(), rng.Word(), rng.Word(), rng.Word()); });
    for (std::size_t k = 0, s = 0; k < gen.size(); ++k)
        for (const auto& run : dispatchRuns[k]) {
            // Each state change points at its own dispatch run and gets a random StateId; the
            // state changes then form per-animation runs to scatter.
            changeRuns[k].push_back(MakeStateChange(rng.Word(), static_cast<std::uint16_t>(run.size()), static_cast<std::uint16_t>(dispatchStarts[s])));
            ++s;
        }
    std::vector<TWadStateChange> changes;
    // Unowned state changes carry random counts and starts, but they lie between runs, so no
    // animation's run reaches them.
    const auto changeStarts = Scatter(rng, changeRuns, changes, [&] { return MakeStateChange(rng.Word(), rng.Word(), rng.Word()); });
    std::vector<std::uint16_t> commands, keyframes;
    const auto commandStarts = Scatter(rng, commandRuns, commands, [&] { return rng.Word(); });
    const auto keyframeStarts = Scatter(rng, keyframeRuns, keyframes, [&] { return rng.Word(); });
    std::vector<std::vector<std::int32_t>> linkRuns;
    for (const Mov& m : moveables) {
        linkRuns.emplace_back();
        // A moveable owns (NumMeshes - 1) * 4 link words, and none for zero or one mesh.
        for (int w = m.NumMeshes == 0 ? 0 : (m.NumMeshes - 1) * 4; w > 0; --w) linkRuns.back().push_back(static_cast<std::int32_t>(rng.Next()));
    }
    std::vector<std::int32_t> links;
    const auto linkStarts = Scatter(rng, linkRuns, links, [&] { return static_cast<std::int32_t>(rng.Next()); });

    WadBuilder b;
    for (std::size_t k = 0; k < anims.size(); ++k) {
        // Each record gets its scattered starts only now, after every table has been placed.
        anims[k].FirstStateChange = static_cast<std::uint16_t>(changeStarts[k]);
        anims[k].FirstCommand = static_cast<std::uint16_t>(commandStarts[k]);
        anims[k].KeyframeOffset = 2 * keyframeStarts[k] + rng.Below(2);  // an odd offset loses its half word
        b.Animation(anims[k]);
    }
    for (std::size_t m = 0; m < moveables.size(); ++m) {
        moveables[m].FirstLink = static_cast<std::uint32_t>(linkStarts[m]);
        b.Moveable(moveables[m]);
    }
    // Tables go into the builder one element at a time, in their scattered order.
    for (const auto& s : changes) b.StateChange(s.StateId(), s.NumDispatches(), s.FirstDispatch());
    for (const auto& d : dispatches) b.Dispatch(d.LowFrame(), d.HighFrame(), d.NextAnimation(), d.NextFrame());
    for (auto w : commands) b.Commands({w});
    for (auto w : keyframes) b.Keyframes({w});
    for (auto w : links) b.Links({w});
    return b.Build();
}

// The bytes of an animation that no phase rewrites.
bool SameCarriedFields(const TWadAnimation& a, const TWadAnimation& b) {
    // Bytes 4 to 23, NextAnimation and the two run lengths must be identical before and after.
    return std::equal(a.Raw.begin() + 4, a.Raw.begin() + 24, b.Raw.begin() + 4) && a.NextAnimation() == b.NextAnimation() &&
           a.NumStateChanges() == b.NumStateChanges() && a.NumCommands() == b.NumCommands();
}

// Walks the animations in order, keeping a running total per table. Each run must start at that
// total and hold the old elements, and frames inside it must differ from the old ones by the
// owning animation's shift.
void ExpectOwnerOrderAndSameContent(const TWad& old, const TWad& fixed) {
    // New FrameStart minus old, as an int, so a move downward gives a negative shift: 120 to 0 is
    // -120.
    const auto shift = [&](std::size_t k) { return fixed.Animations[k].FrameStart() - old.Animations[k].FrameStart(); };
    std::int32_t changes = 0, dispatches = 0, commands = 0, keyframes = 0, links = 0, frame = 0;
    for (std::size_t k = 0; k < fixed.Animations.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "animation " << k);
        const TWadAnimation& a = fixed.Animations[k];
        const TWadAnimation& o = old.Animations[k];
        ASSERT_TRUE(SameCarriedFields(a, o));
        EXPECT_EQ(a.FrameEnd() - a.FrameStart(), o.FrameEnd() - o.FrameStart());
        // The frame counter restarts at 0 at every animation that a moveable names first, and
        // otherwise continues one after the previous end, so each moveable's animations are
        // numbered without gaps.
        for (const auto& m : fixed.Moveables)
            if (m.FirstAnimation() == static_cast<std::int16_t>(k)) frame = 0;
        EXPECT_EQ(a.FrameStart(), frame);
        frame = a.FrameEnd() + 1;
        // Subtracting the target's shift must give back the old NextFrame.
        EXPECT_EQ(a.NextFrame() - shift(a.NextAnimation()), o.NextFrame());

        EXPECT_EQ(a.FirstStateChange(), changes);
        for (std::size_t j = 0; j < o.NumStateChanges(); ++j) {
            const TWadStateChange& s = fixed.StateChanges[a.FirstStateChange() + j];
            const TWadStateChange& os = old.StateChanges[o.FirstStateChange() + j];
            EXPECT_EQ(s.StateId(), os.StateId());
            EXPECT_EQ(s.NumDispatches(), os.NumDispatches());
            EXPECT_EQ(s.FirstDispatch(), dispatches);
            for (std::size_t e = 0; e < os.NumDispatches(); ++e) {
                const TWadDispatch& d = fixed.Dispatches[s.FirstDispatch() + e];
                const TWadDispatch& od = old.Dispatches[os.FirstDispatch() + e];
                EXPECT_EQ(d.LowFrame() - shift(k), od.LowFrame());
                EXPECT_EQ(d.HighFrame() - shift(k), od.HighFrame());
                EXPECT_EQ(d.NextAnimation(), od.NextAnimation());
                EXPECT_EQ(d.NextFrame() - shift(d.NextAnimation()), od.NextFrame());
            }
            dispatches += os.NumDispatches();
        }
        changes += o.NumStateChanges();

        EXPECT_EQ(a.FirstCommand(), commands);
        for (std::size_t w = 0, q = 0; q < o.NumCommands(); ++q) {
            // The type is read from the old table to learn how many words this command has.
            const std::uint16_t type = old.Commands[o.FirstCommand() + w].Get();
            for (std::size_t j = 0; j < CommandWords[type]; ++j, ++w)
                EXPECT_EQ(fixed.Commands[a.FirstCommand() + w].Get() - (j == 1 ? shift(k) : 0),
                          old.Commands[o.FirstCommand() + w].Get());
            commands += CommandWords[type];
        }

        // Offsets are in bytes, twice the running word total; the old block is read at the old
        // offset halved, which drops an odd offset's half word.
        EXPECT_EQ(a.KeyframeOffset(), 2 * keyframes);
        const int words = a.KeyframeSize() * KeyframeCount(o.FrameStart(), o.FrameEnd(), o.KeyframeStep());
        for (int w = 0; w < words; ++w)
            EXPECT_EQ(fixed.Keyframes[static_cast<std::size_t>(keyframes + w)], old.Keyframes[static_cast<std::size_t>(o.KeyframeOffset() / 2 + w)]);
        keyframes += words;
    }
    EXPECT_EQ(fixed.StateChangeCount, changes);
    EXPECT_EQ(fixed.DispatchCount, dispatches);
    EXPECT_EQ(fixed.CommandWordCount, commands);
    EXPECT_EQ(fixed.KeyframeWordCount, keyframes);

    for (std::size_t m = 0; m < fixed.Moveables.size(); ++m) {
        SCOPED_TRACE(testing::Message() << "moveable " << m);
        TWadMoveable carried = fixed.Moveables[m];
        // Putting the old FirstLink into a copy of the new record makes the Raw comparison show
        // that FirstLink is the only field changed.
        carried.SetFirstLink(old.Moveables[m].FirstLink());
        EXPECT_EQ(carried.Raw, old.Moveables[m].Raw);
        // FirstLink is the running link total, even for moveables that own no words.
        EXPECT_EQ(fixed.Moveables[m].FirstLink(), static_cast<std::uint32_t>(links));
        const int words = old.Moveables[m].NumMeshes() == 0 ? 0 : (old.Moveables[m].NumMeshes() - 1) * 4;
        for (int w = 0; w < words; ++w)
            EXPECT_EQ(fixed.Links[static_cast<std::size_t>(links + w)], old.Links[old.Moveables[m].FirstLink() + static_cast<std::size_t>(w)]);
        links += words;
    }
    EXPECT_EQ(fixed.LinkWordCount, links);
}

}  // namespace

// Runs 300 seeds. Each old WAD is repaired first so its frame ranges are usable, then a copy is
// reorganized and checked against it.
TEST(ReorganizeProperty, GeneratedRecordsComeOutInOwnerOrderWithTheirContentAndStayFixed) {
    int reordered = 0;
    std::int64_t dispatches = 0, commands = 0, keyframes = 0;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TWad old = Generate(seed);
        RepairFrameRanges(old);
        TWad fixed;
        CopyWad(old, fixed);
        ASSERT_NO_THROW(ReorganizeWad(fixed));
        ExpectOwnerOrderAndSameContent(old, fixed);
        // Stops at the first failing seed so that one fault is not reported 300 times.
        if (HasFailure()) return;
        // Counts the seeds whose content changed at all, showing that the generator rarely yields
        // a WAD that is already ordered.
        reordered += SameContent(old, fixed) ? 0 : 1;
        dispatches += fixed.DispatchCount;
        commands += fixed.CommandWordCount;
        keyframes += fixed.KeyframeWordCount;

        TWad again;
        CopyWad(fixed, again);
        // Reorganizing the result again must give the same content, because ordered tables with
        // frames from 0 stay as they are.
        ReorganizeWad(again);
        ASSERT_TRUE(SameContent(again, fixed));
    }
    // The generator exercises what it should.
    EXPECT_GT(reordered, 250);
    EXPECT_GT(dispatches, 1000);
    EXPECT_GT(commands, 1000);
    EXPECT_GT(keyframes, 1000);
}
