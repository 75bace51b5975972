// Each step of one run of the tool on a generated file, timed on its own so a
// slow step shows: the load, the fix whole and each of its six phases, the
// save, and a whole-record copy for scale. The argument is the file size in MiB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "KeskWadUnit.h"
#include "Phases.h"
#include "Reorganizer.h"
#include "WadGenerator.h"

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::uint64_t Seed = 20240601;

// One folder per benchmark process, on a real disk: the save flushes, and a
// memory-backed folder would hide that. Removed with the process.
struct TFolder {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("vornwad-bench-" + std::to_string(::getpid()));
    TFolder() { std::filesystem::create_directories(Path); }
    ~TFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

const std::filesystem::path& Folder() {
    static const TFolder folder;
    return folder.Path;
}

// The generated record of a size, made once per process.
const wad::TWad& Generated(std::int64_t mebibytes) {
    static std::map<std::int64_t, wad::TWad> made;
    auto it = made.find(mebibytes);
    if (it == made.end()) it = made.emplace(mebibytes, wadgen::GenerateWad(Seed, mebibytes * MiB)).first;
    return it->second;
}

std::string GeneratedFile(std::int64_t mebibytes) {
    const std::string path = (Folder() / ("generated-" + std::to_string(mebibytes) + ".wad")).string();
    if (!std::filesystem::exists(path)) wadgen::WriteWadFile(Generated(mebibytes), path);
    return path;
}

void SetBytes(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * state.range(0) * MiB); }

void Load(benchmark::State& state) {
    const std::string path = GeneratedFile(state.range(0));
    for (auto _ : state) {
        wad::TWad w;
        if (!wad::LoadWad(w, path)) state.SkipWithError("load refused");
        benchmark::DoNotOptimize(w.Keyframes.data());
    }
    SetBytes(state);
}

void Copy(benchmark::State& state) {
    const wad::TWad& source = Generated(state.range(0));
    for (auto _ : state) {
        wad::TWad copy;
        wad::CopyWad(source, copy);
        benchmark::DoNotOptimize(copy.Keyframes.data());
    }
    SetBytes(state);
}

void Fix(benchmark::State& state) {
    const wad::TWad& source = Generated(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wad::TWad w;
        wad::CopyWad(source, w);
        state.ResumeTiming();
        wad::ReorganizeWad(w);
        benchmark::DoNotOptimize(w.Keyframes.data());
    }
    SetBytes(state);
}

// The phases in the order the fix runs them; each needs the ones before it.
using TPhase = void (*)(const wad::TWad&, wad::TWad&);
constexpr TPhase Phases[] = {
    wad::reorganizer::RebuildStateChanges, wad::reorganizer::RebuildDispatches,
    wad::reorganizer::RebuildLinks,        wad::reorganizer::RebuildKeyframes,
    wad::reorganizer::RemapDispatchFrames, wad::reorganizer::RebuildCommands,
};

// The working copy as the fix starts it: the animations and moveables, the
// rebuilt tables empty.
wad::TWad StartWorkingCopy(const wad::TWad& source) {
    wad::TWad work;
    work.AnimationCount = source.AnimationCount;
    work.Animations.Append(source.Animations.data(), source.Animations.size());
    work.MoveableCount = source.MoveableCount;
    work.Moveables.Append(source.Moveables.data(), source.Moveables.size());
    return work;
}

void Phase(benchmark::State& state, std::size_t phase) {
    wad::TWad source;
    wad::CopyWad(Generated(state.range(0)), source);
    wad::RepairFrameRanges(source);
    for (auto _ : state) {
        state.PauseTiming();
        wad::TWad work = StartWorkingCopy(source);
        for (std::size_t before = 0; before < phase; ++before) Phases[before](source, work);
        state.ResumeTiming();
        Phases[phase](source, work);
    }
    SetBytes(state);
}

void Save(benchmark::State& state) {
    const wad::TWad& w = Generated(state.range(0));
    const std::string path = (Folder() / "saved.wad").string();
    for (auto _ : state)
        if (!wad::SaveWad(w, path)) state.SkipWithError("save refused");
    SetBytes(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(Copy)->Apply(Sizes);
BENCHMARK(Fix)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, a_state_changes, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, b_dispatches, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, c_links, 2)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, d_keyframes, 3)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, e_dispatch_frames, 4)->Apply(Sizes);
BENCHMARK_CAPTURE(Phase, f_commands, 5)->Apply(Sizes);
BENCHMARK(Save)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
