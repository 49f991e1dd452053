#!/usr/bin/env bash
# From a fresh clone: installs what is missing, builds, and runs every test (the window tests
# on a virtual display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 300
