/*
 * Builds a random WAD record of a requested byte size from a seed, and writes any record out in
 * section order. TGenerator plans how many animations each moveable owns. For each moveable it
 * then builds links and animations with keyframes, state changes, dispatches and commands,
 * sometimes pointing at runs an earlier animation of the same moveable already owns, and sometimes
 * adding unowned junk. Textures, statics and mesh data follow, the texture map pads the record to
 * the target size, and the counts are set last from the section sizes. Every random value comes
 * from one TRandom in a fixed order of draws, so a seed and a size always give the same record.
 */
#include "WadGenerator.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <stdexcept>

#include "Checked.h"
#include "WadSections.h"

namespace wadgen {
namespace {

// splitmix64: tiny, fast and the same on every platform (the standard
// distributions are not).
class TRandom {
public:
    // The seed is the whole state, and each Next adds a fixed increment to it, so equal seeds give
    // equal streams.
    explicit TRandom(std::uint64_t seed) : State_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Callers pass low <= high. The span is computed in 64 bits so that high - low + 1 cannot
    // overflow. For example, Between(-512, 512) has a span of 1025 and returns -512 + Next() %
    // 1025.
    std::int32_t Between(std::int32_t low, std::int32_t high) {  // inclusive
        const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
        return static_cast<std::int32_t>(low + static_cast<std::int64_t>(Next() % span));
    }
    // True for p of the 100 values 0 to 99, so Percent(0) is never true and Percent(100) is always
    // true.
    bool Percent(int p) { return Between(0, 99) < p; }
    // Keeps the low 16 bits of one draw.
    std::uint16_t Word() { return static_cast<std::uint16_t>(Next()); }

    // Each full draw is stored lowest byte first, so the bytes do not depend on the host's byte
    // order. Each tail byte uses a whole draw of its own. For 10 bytes, one draw fills bytes 0 to
    // 7 and two more fill bytes 8 and 9.
    void Fill(std::span<std::uint8_t> bytes) {
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            const std::uint64_t v = Next();
            for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
        for (; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(Next());
    }

private:
    std::uint64_t State_;
};

// Every 16-bit start index, in the loaded tables and in the ones the fix
// rebuilds (where shared runs are copied once per owner), stays below this.
constexpr std::int32_t IndexBudget = 60000;
// MakeMoveable casts FirstAnimation to std::int16_t, and every FirstAnimation is below this total,
// so the cast keeps the value.
constexpr std::int32_t MaxAnimations = 12000;       // FirstAnimation is signed 16-bit
// PlanMoveables divides the target by this. A 1 MiB target gives 1048576 / 24576 = 42 animations.
constexpr std::int64_t BytesPerAnimation = 24 * 1024;  // structure grows with the file

// A block of First and Count elements already in a table, which later owners in the same scope may
// point at again instead of getting new elements.
struct TRun {
    std::int32_t First = 0;
    std::int32_t Count = 0;
    std::int32_t Weight = 0;  // what copying the run once more adds downstream
};

// An animation's frames as the fix sees them after repairing the range.
struct TFrames {
    std::uint16_t Start = 0;
    // PlanFrames leaves this at 0 for both kinds of range to repair, so frames drawn with FrameIn
    // stay at Start.
    std::uint16_t Span = 0;      // FrameEnd - FrameStart once repaired
    std::uint16_t StoredEnd = 0; // 65535 or below Start for a range to repair
    std::int32_t KeyframeDonor = -1;  // index within the moveable whose block it shares
};

// A moveable without animations keeps FirstAnimation -1 and AnimationCount 0.
struct TMoveablePlan {
    std::int32_t FirstAnimation = -1;
    std::int32_t AnimationCount = 0;
};

// What runs a moveable's animations may share: sharing stays inside one
// moveable, so every frame word moves by the same shift as its owner's.
struct TScope {
    // The global index of the scope's first animation. FramesOf subtracts it to index Frames.
    std::int32_t FirstAnimation = 0;
    std::vector<TFrames> Frames;
    std::vector<TRun> StateChangeRuns;  // Weight: dispatches under the run
    std::vector<TRun> DispatchRuns;
    std::vector<TRun> CommandRuns;      // Count: commands; Weight: words
};

// The returned reference is valid only until the array is resized again, so callers fill it before
// growing the array once more.
template <typename T>
T& Grow(wad::TWadArray<T>& array) {
    array.Resize(array.size() + 1);
    return array[array.size() - 1];
}

template <typename T>
void AppendWord(wad::TWadArray<T>& array, decltype(std::declval<T>().Get()) value) {
    Grow(array).Set(value);
}

// Random bytes first cover the whole raw record, so any field not set afterwards keeps a random
// value.
template <typename T>
void FillRecord(T& record, TRandom& random) {
    random.Fill(record.Raw);
}

std::int32_t Size32(std::size_t n) { return wad::narrow<std::int32_t>(n); }

// ceil(span / step) + 1 for a repaired range.
std::int32_t KeyframesOf(std::int32_t span, std::int32_t step) { return (span + step - 1) / step + 1; }

// Run moves Wad_ out, so each generator is meant for a single Run.
class TGenerator {
public:
    // Targets below the header size are raised to it.
    TGenerator(std::uint64_t seed, std::int64_t targetBytes)
        : Random_(seed), Target_(std::max<std::int64_t>(targetBytes, wad::WadHeaderBytes)) {}

    wad::TWad Run() {
        Wad_.Loaded = true;
        Wad_.Version = {0x81, 0x00, 0x00, 0x00};
        PlanMoveables();
        // Two fifths of the target bytes go to keyframes, halved to words and split across the
        // animations. A 1 MiB target with 42 animations gives 1048576 * 2 / 5 / 2 / 42 = 4993
        // words each.
        KeyframeWordsPerAnimation_ = std::max<std::int64_t>(1, Target_ * 2 / 5 / 2 / AnimationTotal_);
        // The order of these steps matters. Moveables and statics must both add to MeshTotal_
        // before MakeMeshes runs. The texture map fills only what is left, and SetCounts reads the
        // final sizes.
        for (const TMoveablePlan& plan : Moveables_) MakeMoveable(plan);
        MakeTexturesAndStatics();
        MakeMeshes();
        FillTextureMap();
        SetCounts();
        return std::move(Wad_);
    }

private:
    void PlanMoveables() {
        // The total is clamped to at least 3, so a 4 KiB target, which gives 0, still has 3
        // animations.
        AnimationTotal_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(Target_ / BytesPerAnimation, 3, MaxAnimations));
        std::int32_t planned = 0;
        while (planned < AnimationTotal_) {
            TMoveablePlan plan;
            // In 15% of plans the moveable gets no animations and planned does not advance. The
            // rest take 1 to 8 animations, or 40 to 150 in 10% of cases, trimmed so the plans add
            // up to exactly AnimationTotal_.
            if (!Random_.Percent(15)) {
                const std::int32_t wanted = Random_.Percent(10) ? Random_.Between(40, 150) : Random_.Between(1, 8);
                plan = {planned, std::min(wanted, AnimationTotal_ - planned)};
                planned += plan.AnimationCount;
            }
            Moveables_.push_back(plan);
        }
    }

    void MakeMoveable(const TMoveablePlan& plan) {
        wad::TWadMoveable& moveable = Grow(Wad_.Moveables);
        FillRecord(moveable, Random_);
        moveable.SetFirstAnimation(static_cast<std::int16_t>(plan.FirstAnimation));
        // Moveables with 40 or more animations get 10 to 40 meshes.
        const bool character = plan.AnimationCount >= 40;
        MakeLinks(Wad_.Moveables.size() - 1, plan.AnimationCount == 0 ? Random_.Between(1, 6)
                                             : character             ? Random_.Between(10, 40)
                                                                     : Random_.Between(1, 12));
        if (plan.AnimationCount == 0) return;

        TScope scope;
        scope.FirstAnimation = plan.FirstAnimation;
        PlanFrames(scope, plan.AnimationCount);
        for (std::int32_t k = 0; k < plan.AnimationCount; ++k) MakeAnimation(scope, k);
    }

    // Frames numbered on from a base of the moveable's own, as loaded files
    // number them; a few ranges need the repair, a few share keyframes.
    void PlanFrames(TScope& scope, std::int32_t count) {
        // Each moveable starts from a random base, and every animation starts one frame past the
        // previous one's end. At most 150 animations of at most 80 frames each, added to 3000,
        // stays within 16 bits.
        std::int32_t next = Random_.Between(0, 3000);
        for (std::int32_t k = 0; k < count; ++k) {
            TFrames f;
            f.Start = static_cast<std::uint16_t>(next);
            // In 5% of cases the animation copies its donor's Span, so its keyframe count matches
            // the shared block. In 1% of cases the end is 65535. In another 1% it is one below
            // Start, which happens only when Start is above 0, so it cannot wrap to 65535.
            if (k > 0 && Random_.Percent(5)) {
                f.KeyframeDonor = Random_.Between(0, k - 1);
                f.Span = scope.Frames[static_cast<std::size_t>(f.KeyframeDonor)].Span;
                f.StoredEnd = static_cast<std::uint16_t>(f.Start + f.Span);
            } else if (Random_.Percent(1)) {
                f.StoredEnd = 65535;
            } else if (f.Start > 0 && Random_.Percent(1)) {
                f.StoredEnd = static_cast<std::uint16_t>(f.Start - 1);
            } else {
                f.Span = static_cast<std::uint16_t>(Random_.Between(0, 79));
                f.StoredEnd = static_cast<std::uint16_t>(f.Start + f.Span);
            }
            scope.Frames.push_back(f);
            next = f.Start + f.Span + 1;
        }
    }

    // Returns a frame from Start to Start + Span.
    std::uint16_t FrameIn(const TFrames& f) { return static_cast<std::uint16_t>(f.Start + Random_.Between(0, f.Span)); }

    // Picks an animation of the same moveable, so that every reference stays inside the scope.
    std::int32_t AnimationOf(const TScope& scope) {
        return scope.FirstAnimation + Random_.Between(0, Size32(scope.Frames.size()) - 1);
    }
    const TFrames& FramesOf(const TScope& scope, std::int32_t animation) {
        return scope.Frames[static_cast<std::size_t>(animation - scope.FirstAnimation)];
    }

    void MakeAnimation(TScope& scope, std::int32_t k) {
        const TFrames& f = scope.Frames[static_cast<std::size_t>(k)];
        const std::int32_t index = scope.FirstAnimation + k;
        wad::TWadAnimation a;
        FillRecord(a, Random_);
        a.SetFrameStart(f.Start);
        a.SetFrameEnd(f.StoredEnd);
        // In 70% of cases the animation loops to itself at its own start. Otherwise it points at
        // any animation of the moveable, perhaps one not yet built, which still works because
        // FramesOf reads the planned frames.
        const std::int32_t next = Random_.Percent(70) ? index : AnimationOf(scope);
        a.SetNextAnimation(static_cast<std::uint16_t>(next));
        a.SetNextFrame(next == index ? f.Start : FrameIn(FramesOf(scope, next)));
        MakeKeyframes(a, f, scope);
        MakeStateChanges(a, scope, index, f);
        MakeCommands(a, scope, f);
        // The animation is appended only after its own keyframes. Donors always lie before it in
        // the moveable, so a donor is already in Wad_.Animations when MakeKeyframes reads it.
        Grow(Wad_.Animations) = a;
    }

    void MakeKeyframes(wad::TWadAnimation& a, const TFrames& f, const TScope& scope) {
        // A sharing animation copies the donor's offset, step and size, so both read the same
        // words and none are appended.
        if (f.KeyframeDonor >= 0) {
            const wad::TWadAnimation& donor =
                Wad_.Animations[static_cast<std::size_t>(scope.FirstAnimation + f.KeyframeDonor)];
            a.SetKeyframeOffset(donor.KeyframeOffset());
            a.SetKeyframeStep(donor.KeyframeStep());
            a.SetKeyframeSize(donor.KeyframeSize());
            return;
        }
        const std::int32_t step = Random_.Between(1, 4);
        const std::int32_t keyframes = KeyframesOf(f.Span, step);
        // The per-animation budget is scaled to 50–150% and divided by the keyframe count, then
        // clamped to 1–255 to fit a byte. For example, 4993 words at 100% with span 79 and step 4
        // gives 21 keyframes and a size of 237.
        const std::int64_t wanted = KeyframeWordsPerAnimation_ * Random_.Between(50, 150) / 100 / keyframes;
        const std::int32_t size = Random_.Percent(1) ? 0 : static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, 255));
        // Junk words placed before the block mean that an offset does not always follow the
        // previous block's end.
        if (Random_.Percent(2)) AppendJunk(Wad_.Keyframes, Random_.Between(1, 64));
        a.SetKeyframeStep(static_cast<std::uint8_t>(step));
        a.SetKeyframeSize(static_cast<std::uint8_t>(size));
        // The offset is counted in bytes, two per keyframe word.
        a.SetKeyframeOffset(wad::checked_mul(Size32(Wad_.Keyframes.size()), 2));
        AppendRandom(Wad_.Keyframes, static_cast<std::size_t>(size) * static_cast<std::size_t>(keyframes));
    }

    template <typename T>
    void AppendRandom(wad::TWadArray<T>& array, std::size_t count) {
        const std::size_t at = array.size();
        array.Resize(at + count);
        // Only the bytes of the new elements are filled, starting at the first new element's byte
        // offset.
        Random_.Fill(array.Bytes().subspan(at * sizeof(T)));
    }

    // Elements that no owner points at.
    template <typename T>
    void AppendJunk(wad::TWadArray<T>& array, std::int32_t count) {
        AppendRandom(array, static_cast<std::size_t>(count));
    }

    void MakeStateChanges(wad::TWadAnimation& a, TScope& scope, std::int32_t index, const TFrames& f) {
        // An earlier run is reused only if the rebuilt tables stay within budget. Every owner is
        // counted as a full copy, and the run's Weight adds the dispatches that copying it brings.
        if (!scope.StateChangeRuns.empty() && Random_.Percent(6)) {
            const TRun& run = scope.StateChangeRuns[static_cast<std::size_t>(
                Random_.Between(0, Size32(scope.StateChangeRuns.size()) - 1))];
            if (NewStateChanges_ + run.Count <= IndexBudget && NewDispatches_ + run.Weight <= IndexBudget) {
                a.SetFirstStateChange(static_cast<std::uint16_t>(run.First));
                a.SetNumStateChanges(static_cast<std::uint16_t>(run.Count));
                NewStateChanges_ += run.Count;
                NewDispatches_ += run.Weight;
                return;
            }
        }
        std::int32_t count = Random_.Between(0, 3);
        // The count falls to 0 when either the loaded table, with room for a junk entry, or the
        // rebuilt table would pass the budget.
        if (Size32(Wad_.StateChanges.size()) + count + 2 > IndexBudget || NewStateChanges_ + count > IndexBudget) count = 0;
        if (Random_.Percent(3) && count > 0) MakeJunkStateChange();
        TRun run{Size32(Wad_.StateChanges.size()), count, 0};
        // With no state changes there is nothing to point at, so the start index is a random word.
        a.SetFirstStateChange(static_cast<std::uint16_t>(count > 0 ? run.First : Random_.Word()));
        a.SetNumStateChanges(static_cast<std::uint16_t>(count));
        for (std::int32_t s = 0; s < count; ++s) {
            // Filled in place afterwards: the dispatches may grow the table first.
            Grow(Wad_.StateChanges);
        }
        // Each reserved slot is written by index. The run's Weight adds up the dispatches under
        // it, for later reuse checks.
        for (std::int32_t s = 0; s < count; ++s) run.Weight += MakeStateChange(run.First + s, scope, index, f);
        NewStateChanges_ += count;
        if (count > 0) scope.StateChangeRuns.push_back(run);
    }

    // It is appended before the run's slots are reserved, so no FirstStateChange in this run
    // points at it.
    void MakeJunkStateChange() {
        wad::TWadStateChange& junk = Grow(Wad_.StateChanges);
        junk.SetStateId(Random_.Word());
        junk.SetNumDispatches(1);
        junk.SetFirstDispatch(0);
    }

    // Returns how many dispatches the state change owns.
    std::int32_t MakeStateChange(std::int32_t at, TScope& scope, std::int32_t owner, const TFrames& f) {
        wad::TWadStateChange sc;
        sc.SetStateId(static_cast<std::uint16_t>(Random_.Between(0, 199)));
        if (!scope.DispatchRuns.empty() && Random_.Percent(5)) {
            const TRun& run = scope.DispatchRuns[static_cast<std::size_t>(
                Random_.Between(0, Size32(scope.DispatchRuns.size()) - 1))];
            if (NewDispatches_ + run.Count <= IndexBudget) {
                sc.SetFirstDispatch(static_cast<std::uint16_t>(run.First));
                sc.SetNumDispatches(static_cast<std::uint16_t>(run.Count));
                NewDispatches_ += run.Count;
                Wad_.StateChanges[static_cast<std::size_t>(at)] = sc;
                return run.Count;
            }
        }
        std::int32_t count = Random_.Between(1, 2);
        // The +1 leaves room for the junk dispatch below.
        if (Size32(Wad_.Dispatches.size()) + count + 1 > IndexBudget || NewDispatches_ + count > IndexBudget) count = 0;
        if (count > 0 && Random_.Percent(3)) AppendJunk(Wad_.Dispatches, 1);
        // First is taken after any junk, so the junk dispatch belongs to no state change.
        const TRun run{Size32(Wad_.Dispatches.size()), count, 0};
        sc.SetFirstDispatch(static_cast<std::uint16_t>(run.First));
        sc.SetNumDispatches(static_cast<std::uint16_t>(count));
        for (std::int32_t d = 0; d < count; ++d) MakeDispatch(scope, owner, f);
        NewDispatches_ += count;
        if (count > 0) scope.DispatchRuns.push_back(run);
        Wad_.StateChanges[static_cast<std::size_t>(at)] = sc;
        return count;
    }

    void MakeDispatch(const TScope& scope, std::int32_t owner, const TFrames& f) {
        wad::TWadDispatch& d = Grow(Wad_.Dispatches);
        const std::uint16_t low = FrameIn(f);
        d.SetLowFrame(low);
        // HighFrame lies from LowFrame to Start + Span, inside the owner's frames.
        d.SetHighFrame(static_cast<std::uint16_t>(low + Random_.Between(0, f.Start + f.Span - low)));
        if (Random_.Percent(2)) {
            // Beyond the table: the fix points it back at its own animation.
            d.SetNextAnimation(static_cast<std::uint16_t>(AnimationTotal_ + Random_.Between(0, 50)));
            d.SetNextFrame(FrameIn(f));
            return;
        }
        const std::int32_t next = Random_.Percent(30) ? owner : AnimationOf(scope);
        d.SetNextAnimation(static_cast<std::uint16_t>(next));
        d.SetNextFrame(FrameIn(FramesOf(scope, next)));
    }

    void MakeCommands(wad::TWadAnimation& a, TScope& scope, const TFrames& f) {
        if (!scope.CommandRuns.empty() && Random_.Percent(5)) {
            const TRun& run = scope.CommandRuns[static_cast<std::size_t>(
                Random_.Between(0, Size32(scope.CommandRuns.size()) - 1))];
            // Commands differ in length, so the budget counts the words that a copy of the run
            // would add.
            if (NewCommandWords_ + run.Weight <= IndexBudget) {
                a.SetFirstCommand(static_cast<std::uint16_t>(run.First));
                a.SetNumCommands(static_cast<std::uint16_t>(run.Count));
                NewCommandWords_ += run.Weight;
                return;
            }
        }
        std::int32_t count = Random_.Between(0, 3);
        // Each command takes at most 4 words, so 4 * count is an upper bound. The extra 4 leave
        // room for junk words.
        if (Size32(Wad_.Commands.size()) + 4 * count + 4 > IndexBudget || NewCommandWords_ + 4 * count > IndexBudget)
            count = 0;
        if (count > 0 && Random_.Percent(3)) AppendJunk(Wad_.Commands, Random_.Between(1, 4));
        TRun run{Size32(Wad_.Commands.size()), count, 0};
        a.SetFirstCommand(static_cast<std::uint16_t>(count > 0 ? run.First : Random_.Word()));
        a.SetNumCommands(static_cast<std::uint16_t>(count));
        for (std::int32_t c = 0; c < count; ++c) run.Weight += MakeCommand(f);
        NewCommandWords_ += run.Weight;
        if (count > 0) scope.CommandRuns.push_back(run);
    }

    // One command of a type from 1 to 6; returns its length in words.
    std::int32_t MakeCommand(const TFrames& f) {
        // Each of the 20 entries is equally likely, so type 5 comes up 7 times in 20. Length is
        // indexed by type, and entry 0 is never used.
        static constexpr std::uint16_t Types[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6};
        static constexpr std::int32_t Length[] = {0, 4, 3, 1, 1, 3, 3};
        const std::uint16_t type = Types[Random_.Between(0, 19)];
        AppendWord(Wad_.Commands, type);
        // A length-1 type writes only its type word. The others add a frame from the owner's
        // range, then random words up to their length.
        if (Length[type] == 1) return 1;
        AppendWord(Wad_.Commands, FrameIn(f));
        for (std::int32_t w = 2; w < Length[type]; ++w) AppendWord(Wad_.Commands, Random_.Word());
        return Length[type];
    }

    // A moveable's (meshes - 1) x 4 link words, at times shared with an
    // earlier moveable of the same skeleton.
    void MakeLinks(std::size_t index, std::int32_t meshes) {
        wad::TWadMoveable& moveable = Wad_.Moveables[index];
        // A shared moveable takes its mesh count from the earlier run, ignores meshes, and adds
        // nothing to MeshTotal_.
        if (!LinkRuns_.empty() && Random_.Percent(8)) {
            const TRun& run = LinkRuns_[static_cast<std::size_t>(Random_.Between(0, Size32(LinkRuns_.size()) - 1))];
            moveable.SetNumMeshes(static_cast<std::uint16_t>(run.Count));
            moveable.SetFirstLink(static_cast<std::uint32_t>(run.First));
            return;
        }
        if (Random_.Percent(3)) AppendJunk(Wad_.Links, Random_.Between(1, 8));
        const TRun run{Size32(Wad_.Links.size()), meshes, 0};
        moveable.SetNumMeshes(static_cast<std::uint16_t>(meshes));
        // With one mesh there are no links, so FirstLink is a random value.
        moveable.SetFirstLink(meshes > 1 ? static_cast<std::uint32_t>(run.First) : static_cast<std::uint32_t>(Random_.Next()));
        // Each link takes four words. For example, 12 meshes give 11 links and 44 words.
        for (std::int32_t link = 0; link < meshes - 1; ++link) {
            AppendWord(Wad_.Links, Random_.Between(0, 3));  // stack operation
            for (int axis = 0; axis < 3; ++axis) AppendWord(Wad_.Links, Random_.Between(-512, 512));
        }
        MeshTotal_ += meshes;
        if (meshes > 1) LinkRuns_.push_back(run);
    }

    void MakeTexturesAndStatics() {
        // One texture per 64 KiB of the target, from 1 to 4096. Statics number half the moveables,
        // at least 1, and each adds one mesh.
        AppendRandom(Wad_.Textures, static_cast<std::size_t>(std::clamp<std::int64_t>(Target_ / 65536, 1, 4096)));
        AppendRandom(Wad_.Statics, std::max<std::size_t>(1, Wad_.Moveables.size() / 2));
        MeshTotal_ += Size32(Wad_.Statics.size());
    }

    // Mesh data takes a quarter of the file; the pointers are its meshes' offsets.
    void MakeMeshes() {
        // There is at least one word per mesh, or a quarter of the target in words. Because
        // statics are never fewer than one, MeshTotal_ is never 0. With 1000 words and 7 meshes,
        // the pointers lie 142 words, or 284 bytes, apart.
        const std::int64_t words = std::max<std::int64_t>(MeshTotal_, Target_ / 4 / 2);
        Wad_.MeshData.ResizeForOverwrite(static_cast<std::size_t>(words) * 2);
        Random_.Fill(Wad_.MeshData.Bytes());
        Wad_.MeshPointers.ResizeForOverwrite(static_cast<std::size_t>(MeshTotal_));
        for (std::int32_t m = 0; m < MeshTotal_; ++m)
            Wad_.MeshPointers[static_cast<std::size_t>(m)].Set(
                static_cast<std::int32_t>(words / MeshTotal_ * m * 2));
    }

    std::int64_t FileBytesSoFar() const {
        std::int64_t bytes = wad::WadHeaderBytes;
        for (const wad::TWadSection& section : wad::WadSections) bytes += section.ConstBytes(Wad_).size();
        return bytes;
    }

    // The texture map takes up what is left, so the file has the size asked for.
    void FillTextureMap() {
        const std::int64_t left = Target_ - FileBytesSoFar();
        // If the other sections already pass the target, the texture map stays empty and the
        // record ends up larger than asked.
        if (left <= 0) return;
        Wad_.TextureMap.ResizeForOverwrite(static_cast<std::size_t>(left));
        Random_.Fill(Wad_.TextureMap.Bytes());
    }

    void SetCounts() {
        for (const wad::TWadSection& section : wad::WadSections) {
            const std::size_t bytes = section.ConstBytes(Wad_).size();
            // Each count is the section's byte size divided by its unit size.
            Wad_.*section.Count = Size32(bytes / static_cast<std::size_t>(section.UnitBytes));
        }
    }

    TRandom Random_;
    std::int64_t Target_;
    wad::TWad Wad_;
    std::vector<TMoveablePlan> Moveables_;
    std::vector<TRun> LinkRuns_;
    std::int32_t AnimationTotal_ = 0;
    std::int64_t KeyframeWordsPerAnimation_ = 1;
    std::int32_t MeshTotal_ = 0;
    // These three counters hold the sizes the fix's rebuilt tables reach when every owner of a
    // shared run gets its own copy.
    std::int32_t NewStateChanges_ = 0;
    std::int32_t NewDispatches_ = 0;
    std::int32_t NewCommandWords_ = 0;
};

}  // namespace

wad::TWad GenerateWad(std::uint64_t seed, std::int64_t targetBytes) { return TGenerator(seed, targetBytes).Run(); }

// Writes the version, then for each section its count as a little-endian 32-bit value. Data
// follows only for a positive count, and only the bytes that count covers.
std::vector<std::uint8_t> WadFileBytes(const wad::TWad& wad) {
    std::vector<std::uint8_t> bytes(wad.Version.begin(), wad.Version.end());
    for (const wad::TWadSection& section : wad::WadSections) {
        const std::int32_t count = wad.*section.Count;
        const auto raw = wad::TLeInt32::Of(count);
        bytes.insert(bytes.end(), raw.Raw.begin(), raw.Raw.end());
        if (count <= 0) continue;
        const auto stored = section.ConstBytes(wad).first(static_cast<std::size_t>(wad::SectionByteSize(section, count)));
        bytes.insert(bytes.end(), stored.begin(), stored.end());
    }
    return bytes;
}

void WriteWadFile(const wad::TWad& wad, const std::string& path) {
    struct TClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The unique_ptr closes the file if an exception leaves early.
    std::unique_ptr<std::FILE, TClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot create " + path);
    auto put = [&](std::span<const std::uint8_t> bytes) {
        // Empty spans are skipped, so no write is attempted for them.
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            throw std::runtime_error("cannot write " + path);
    };
    put(wad.Version);
    for (const wad::TWadSection& section : wad::WadSections) {
        const std::int32_t count = wad.*section.Count;
        put(wad::TLeInt32::Of(count).Raw);
        if (count > 0) put(section.ConstBytes(wad).first(static_cast<std::size_t>(wad::SectionByteSize(section, count))));
    }
    // The file is released and closed by hand, so that an error from fclose, which can report a
    // failed buffered write, is raised.
    if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace wadgen
