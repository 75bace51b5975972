#!/usr/bin/env bash
# Runs the Windows test suite under Wine. Meant to run inside xvfb-run, so
# that the wineserver and the prefix's desktop are born with the display.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
ctest --test-dir build-win --output-on-failure
