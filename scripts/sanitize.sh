#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# $SANITIZE_BUILD_DIR) and runs every one of them, the window tests on a virtual display (Xvfb).
# Any report fails the run: UBSan halts at its first finding, ASan at any memory error, and
# LeakSanitizer at any leak except those scripts/lsan.supp names (system libraries only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
started=$SECONDS
"$root/scripts/setup.sh"

# The same options for the build (test discovery runs the test programs) and for the run.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 keeps the tests quick; the benchmarks are not tests.
cmake -S "$root" -B "$build" -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  >/dev/null
nice cmake --build "$build" -j "$(nproc)"
echo "sanitize: built in $((SECONDS - started)) s"

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
cd "$build"
# The window tests run one program at a time, each with all its tests: a process of its own for
# every test, as ctest runs them, spends most of its time starting GTK and checking for leaks
# under the sanitizers (in one run here, 14 minutes against half a minute).
ctest --output-on-failure -j "$(nproc)" --timeout 600 --label-exclude window
echo "sanitize: the other tests passed after $((SECONDS - started)) s"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  cd tests/gui  # where ctest runs them
  failed=0
  for test in ./*_test; do
    log=$test.sanitize.log
    if timeout 900 "$test" >"$log" 2>&1; then
      echo "sanitize: $(basename "$test"): $(grep -E "^\[  PASSED  \]" "$log")"
    else
      echo "sanitize: $(basename "$test") failed (log: $PWD/$log):" >&2
      grep -E "^\[  FAILED  \]|runtime error|ERROR: (Address|Leak)Sanitizer|^SUMMARY" "$log" >&2 ||
        tail -n 20 "$log" >&2
      failed=1
    fi
  done
  exit $failed'
echo "sanitize: built and passed in $((SECONDS - started)) s"
