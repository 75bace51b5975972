# Sourced: a private Wine prefix under build-win/ and a persistent wineserver
# for the run, ended on every way out. The prefix is set up here, with its
# output sent away: Wine's background processes keep the pipes of whoever
# starts them first open, and a test runner would wait on them for ever.
export WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine wineboot -i >/dev/null 2>&1 </dev/null || true
