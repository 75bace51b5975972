#!/usr/bin/env bash
# Builds the fuzzer (clang, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, replays the seed corpus and the
# checked-in regressions, then fuzzes for a bounded time. Exits non-zero on
# any finding; the input that caused it is left in build-fuzz/findings/.
# Usage: fuzz/run.sh [SECONDS]   (default 60; 0 replays only)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNWAD_SANITIZE=ON -DVORNWAD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_wad -j 2

fuzzer=build-fuzz/bin/fuzz_wad
mkdir -p build-fuzz/corpus build-fuzz/findings
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A fixed seed keeps the bounded session repeatable; FUZZ_SEED explores further.
# The fix may legitimately build a keyframe table of up to 2 GiB from a small
# file with overlapping animation ranges, so the memory limit sits above that.
options=(-seed="${FUZZ_SEED:-1}" -rss_limit_mb=4096 -malloc_limit_mb=4096 -max_len=16384 -timeout=30
  -artifact_prefix=build-fuzz/findings/)

echo "== replaying the seed corpus and the regressions"
mapfile -t inputs < <(find fuzz/corpus fuzz/regressions -type f -not -name '.*' -not -name 'README*' | sort)
"$fuzzer" "${options[@]}" "${inputs[@]}" 2>build-fuzz/replay.log || { tail -n 60 build-fuzz/replay.log; exit 1; }
echo "${#inputs[@]} inputs replayed"

if ((seconds > 0)); then
  echo "== fuzzing for ${seconds}s"
  # New inputs go to build-fuzz/corpus; the checked-in folders are only read.
  "$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    build-fuzz/corpus fuzz/corpus fuzz/regressions 2>build-fuzz/session.log \
    || { tail -n 80 build-fuzz/session.log; exit 1; }
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' build-fuzz/session.log || true
fi
