#!/usr/bin/env bash
# Remakes the seed corpus: small generated libraries of a few KiB, and
# hand-made edge cases of the format. Usage: fuzz/make-corpus.sh WADGEN
set -euo pipefail
wadgen="$1"
out="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$out"

# Generated: several seeds and sizes (sizes in MiB).
for seed in 1 2 3 4 5 6; do
  for kib in 2 4 8; do
    "$wadgen" "$seed" "$(awk "BEGIN { print $kib / 1024 }")" "$out/generated-$seed-${kib}k.wad"
  done
done

# Little-endian 32-bit word as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

# The leading word and twelve counts, all given; no element bytes follow.
header() {
  local bytes='\x02\x00\x00\x00' count
  for count in "$@"; do bytes+=$(le32 "$count"); done
  printf "$bytes"
}

header 0 0 0 0 0 0 0 0 0 0 0 0 >"$out/all-zero.wad"
header -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 >"$out/all-negative.wad"
header 0 0 0 0 -3 0 0 0 0 0 0 0 >"$out/negative-animations.wad"
header 0 0 0 0 -2147483648 0 0 0 0 0 0 0 >"$out/lowest-animation-count.wad"
header 0 2147483647 0 0 0 0 0 0 0 0 0 0 >"$out/huge-texture-map.wad"
header 0 0 0 1073741824 0 0 0 0 0 0 0 0 >"$out/mesh-words-overflow.wad"
header 0 0 0 0 2147483647 0 0 0 0 0 0 0 >"$out/huge-animations.wad"
head -c 1000 "$out/generated-1-4k.wad" >"$out/truncated.wad"
head -c 51 "$out/all-zero.wad" >"$out/one-byte-short.wad"
