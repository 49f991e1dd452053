#!/usr/bin/env bash
# From a fresh clone: installs what is missing, builds, and starts the console.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
exec "$build/app/velmora-console"
