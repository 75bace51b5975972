// Each step of one run of the tool on a generated file, timed on its own so a
// slow step shows: the load, the fix, the save, and the whole-record copy the
// fix is built on. The argument is the file size in MiB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "KeskWadUnit.h"
#include "Reorganizer.h"
#include "WadGenerator.h"

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::uint64_t Seed = 20240601;

// One folder per benchmark process, beside the build, on a real disk: the
// save flushes, and a memory-backed folder would hide that.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("vornwad-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return path;
    }();
    return folder;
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

// The fix whole: its phases are not reachable one by one from outside.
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
BENCHMARK(Save)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
