#!/usr/bin/env bash
# Takes a picture of the window for the README: builds the program if needed,
# starts it under Wine in a virtual desktop on a private X server, grabs the
# screen with ImageMagick and crops it to the window. Writes docs/window.png.
# Usage: tools/screenshot.sh [BUILD_DIR]   (default build-win)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$here" && realpath -m "${1:-build-win}")"
program="$build/bin/VornWadPellmar.exe"
out="$here/docs/window.png"

"$here/tools/install-deps.sh" screenshot
if [[ ! -x "$program" ]]; then
  (cd "$here" && tools/install-deps.sh all \
    && cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake >/dev/null \
    && cmake --build "$build" --target VornWadPellmar) >&2
fi

export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX" "$here/docs"
export program out
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  shot="$(mktemp --suffix=.png)"
  trap "wineserver -k >/dev/null 2>&1 || true; rm -f \"$shot\"" EXIT
  wineserver -p >/dev/null 2>&1 || true
  # Wine draws the caption buttons with its Marlett font; some packagings
  # leave its own fonts out of reach, so give the prefix a copy.
  wineboot -i >/dev/null 2>&1 || true
  for font in /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/ms_sans_serif.ttf; do
    [[ -f "$font" ]] && cp -n "$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  done
  # A virtual desktop gives the window its Windows frame without a window manager.
  wine explorer /desktop=shot,640x240 "$program" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do  # up to a minute for a new Wine prefix
    xwininfo -root -tree 2>/dev/null | grep -q "\"shot - Wine desktop\"\|\"shot\"" && break
    sleep 0.2
  done
  # The window is painted shortly after its desktop appears.
  for _ in $(seq 1 50); do
    import -window root "$shot"
    [[ "$(convert "$shot" -trim -format "%w" info:)" -lt 640 ]] && break
    sleep 0.2
  done
  sleep 1
  import -window root "$shot"
  convert "$shot" -crop 640x240+0+0 -trim +repage "$out"
'
echo "wrote $out"
