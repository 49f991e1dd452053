#!/usr/bin/env bash
# Builds and runs every benchmark (bench/*_bench.cpp). Not part of the tests. The window
# benchmarks run on a virtual display (Xvfb) when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
for bench in "$build"/bench/*_bench; do
  echo "== $(basename "$bench")"
  if [[ "$bench" == *window_bench && -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bench"
  else
    "$bench"
  fi
done
