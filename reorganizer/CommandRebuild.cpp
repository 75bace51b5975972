// Phase (f): each animation's commands are laid out anew, animation after
// animation, and the frame word of each command follows the animation's
// frame shift.
#include <array>
#include <string>

#include "Phases.h"
#include "PhaseSupport.h"

namespace wad::reorganizer {
namespace {

// Words in a command, its type word included, by type word. Every command
// of two or more words has a frame number right after its type word.
constexpr std::array<std::int32_t, 7> CommandWords{0, 4, 3, 1, 1, 3, 3};
constexpr std::size_t FrameWord = 1;

// A type without a length would stall the walk on the same word and leave
// NumCommands counting commands that are not there: refused instead.
std::int32_t CommandLength(std::uint16_t type) {
    const std::int32_t words = type < CommandWords.size() ? CommandWords[type] : 0;
    if (words == 0) Fail(TFailure::RangeCheck, "type " + std::to_string(type));
    return words;
}

void RebuildAnimationCommands(const TWad& source, TWad& work, std::int32_t i) {
    const auto oldCommands = Counted(source.Commands, source.CommandWordCount);
    const TWadAnimation& old = source.Animations[static_cast<std::size_t>(i)];
    TWadAnimation& a = work.Animations[static_cast<std::size_t>(i)];
    a.SetFirstCommand(NewField<std::uint16_t>(work.CommandWordCount, "new FirstCommand"));
    const std::int32_t shift = checked_sub(a.FrameStart(), old.FrameStart());

    std::int64_t oldWord = old.FirstCommand();
    for (std::int32_t q = 0; q < a.NumCommands(); ++q) {
        InRecord("command", q, [&] {
            const std::uint16_t type = OldRun(oldCommands, oldWord, 1, "old command word")[0].Get();
            const std::int32_t words = CommandLength(type);
            work.CommandWordCount = checked_add(work.CommandWordCount, words);
            const auto command = OldRun(oldCommands, oldWord, words, "old command words");
            const std::size_t at = work.Commands.size();
            work.Commands.Append(command.data(), command.size());
            if (words > 1) {
                TLeWord& frame = work.Commands[at + FrameWord];
                frame.Set(NewField<std::uint16_t>(checked_add(frame.Get(), shift), "new frame word"));
            }
            oldWord += words;
        });
    }
}

}  // namespace

void RebuildCommands(const TWad& source, TWad& work) {
    work.Commands.Clear();
    work.CommandWordCount = 0;
    ReserveHint(work.Commands, source.CommandWordCount);
    for (std::int32_t i = 0; i < work.AnimationCount; ++i)
        InRecord("animation", i, [&] { RebuildAnimationCommands(source, work, i); });
}

}  // namespace wad::reorganizer
