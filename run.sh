#!/usr/bin/env bash
# Runs the tool: the window (under Wine) when a display is available, else
# the command-line tool. Builds on first use.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [[ -n "${DISPLAY:-}" ]]; then
  if [[ ! -x "$here/build-win/bin/VornWadPellmar.exe" ]]; then
    (cd "$here" && tools/install-deps.sh all \
      && cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null \
      && cmake --build build-win --target VornWadPellmar) >&2
  fi
  if [[ -x "$here/build-win/bin/VornWadPellmar.exe" ]]; then
    export WINEPREFIX="${WINEPREFIX:-$here/build-win/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    args=()
    [[ $# -gt 0 ]] && args=("$(winepath -w "$1" 2>/dev/null || echo "$1")")
    exec wine "$here/build-win/bin/VornWadPellmar.exe" "${args[@]}"
  fi
fi

if [[ ! -x "$here/build/bin/vornwad" ]]; then
  (cd "$here" && tools/install-deps.sh native \
    && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null \
    && cmake --build build --target vornwad) >&2
fi
# Without a file there is nothing to fix: show how the tool is used.
[[ $# -eq 0 ]] && set -- --help
exec "$here/build/bin/vornwad" "$@"
