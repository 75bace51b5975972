#!/usr/bin/env bash
# Fixes generated files of 16, 64 and 256 MiB with the command-line tool as a
# whole process and sets each against a plain copy of the same file that is
# flushed to disk, as the fix's save is. Prints, per size: the median time of
# the fix and of the copy, their ratio, the time per MiB, and the fix's peak
# resident memory against the file size.
#
# Usage: bench/run.sh [RUNS] [SIZES_MIB...]    e.g. bench/run.sh 7 16 64 256
#        BENCH_MICRO=1 bench/run.sh ...        also runs the per-step cases
#        VORNWAD=other/vornwad bench/run.sh    measures another build of the tool
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
shift || true
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(16 64 256)

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNWAD_TESTS=OFF >/dev/null
cmake --build build-bench --target vornwad wadgen wad_bench -j 2 >build-bench/build.log || { tail -n 40 build-bench/build.log; exit 1; }
tool="${VORNWAD:-build-bench/bin/vornwad}"
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }

# The files live beside the build, on the disk the user's files would be on.
work=build-bench/files
mkdir -p "$work"
trap 'rm -f "$work"/fix.wad "$work"/copy.wad' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { sort -n | head -n 1; }

# Milliseconds taken by `cp` of $1 to the copy, flushed as the save flushes.
timed_copy() {
  sync -f "$work"
  local start end
  start=$(now)
  cp "$1" "$work/copy.wad"
  sync "$work/copy.wad"
  end=$(now)
  echo $(((end - start) / 1000))
}

# A plain copy into a new file.
time_copy() {
  rm -f "$work/copy.wad"
  timed_copy "$1"
}

# The same copy over an existing file of the same size, which it truncates:
# like the fix, it replaces a file and pays for freeing the old content.
time_copy_over() {
  [[ -f "$work/copy.wad" ]] || cp "$1" "$work/copy.wad"
  timed_copy "$1"
}

# Seconds taken by the fix of a fresh copy (made outside the timing); the
# peak resident memory in KiB goes to $work/rss.
time_fix() {
  cp "$1" "$work/fix.wad"
  sync -f "$work"
  local start end
  start=$(now)
  /usr/bin/time -v -o "$work/time.txt" "$tool" "$work/fix.wad" >/dev/null
  end=$(now)
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt" >"$work/rss"
  echo $(((end - start) / 1000))
}

echo "tool: $tool; $runs runs per size; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
report=()
printf '%-8s %10s %10s %7s %12s %10s %9s   %s\n' size fix_ms copy_ms ratio fix_ms/MiB peak_MiB peak/size \
  "(min fix/copy ms; copy over an existing file: median ms, ratio)"
for size in "${sizes[@]}"; do
  input="$work/generated-$size.wad"
  [[ -f "$input" ]] || build-bench/bin/wadgen 20240601 "$size" "$input"

  time_copy "$input" >/dev/null  # warm-up: the input in the page cache, the tool's pages loaded
  time_fix "$input" >/dev/null
  # The fixed file must be fixable again, to the same bytes.
  cp "$work/fix.wad" "$work/copy.wad"
  "$tool" "$work/copy.wad" >/dev/null || { echo "the fixed $size MiB file could not be fixed again" >&2; exit 1; }
  cmp -s "$work/fix.wad" "$work/copy.wad" || { echo "fixing the fixed $size MiB file changed it" >&2; exit 1; }

  fixes=() copies=() overs=() peak=0
  for ((run = 0; run < runs; run++)); do
    copies+=("$(time_copy "$input")")
    overs+=("$(time_copy_over "$input")")
    fixes+=("$(time_fix "$input")")
    rss=$(cat "$work/rss")
    ((rss > peak)) && peak=$rss
  done
  fix=$(printf '%s\n' "${fixes[@]}" | median)
  copy=$(printf '%s\n' "${copies[@]}" | median)
  fixMin=$(printf '%s\n' "${fixes[@]}" | minimum)
  copyMin=$(printf '%s\n' "${copies[@]}" | minimum)
  over=$(printf '%s\n' "${overs[@]}" | median)
  line=$(awk -v s="$size" -v f="$fix" -v c="$copy" -v p="$peak" -v fm="$fixMin" -v cm="$copyMin" -v o="$over" 'BEGIN {
    printf "%-8s %10.1f %10.1f %7.2f %12.2f %10.1f %9.2f   (%.1f / %.1f; %.1f, %.2f)", s " MiB", f / 1000, c / 1000,
      f / c, f / 1000 / s, p / 1024, p / 1024 / s, fm / 1000, cm / 1000, o / 1000, f / o }')
  echo "$line"
  report+=("$line")
done

# Time per MiB of the largest size against the smallest.
if ((${#report[@]} > 1)); then
  printf '%s\n' "${report[@]}" | awk 'NR == 1 { first = $6 } { last = $6 } END {
    printf "time per MiB, largest against smallest: %.2f\n", last / first }'
fi

if [[ "${BENCH_MICRO:-0}" == 1 ]]; then
  echo "== per step (Google Benchmark)"
  build-bench/bin/wad_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi
