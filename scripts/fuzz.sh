#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang 14 into build-fuzz/ (or $VELMORA_FUZZ_BUILD_DIR)
# and runs each one: first over its reproducers of past findings (fuzz/regressions/<target>/),
# then fuzzing from its seeds (fuzz/corpus/<target>/) for $VELMORA_FUZZ_SECONDS seconds (30 by
# default). A crash, a sanitizer report, a broken property, an input that takes longer than
# $VELMORA_FUZZ_TIMEOUT seconds (10) or a process over $VELMORA_FUZZ_RSS_MB MiB (2048) is a
# finding: the run goes on with the other targets, then fails. Findings are kept in
# build-fuzz/findings/<target>/; the inputs fuzzing adds in build-fuzz/corpus/<target>/, so the
# next run starts from them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${VELMORA_FUZZ_SECONDS:-30}
limits=(-timeout="${VELMORA_FUZZ_TIMEOUT:-10}" -rss_limit_mb="${VELMORA_FUZZ_RSS_MB:-2048}")
targets=(config_text signed_file key_decoding path_codec config_page lint_diff import_list codepage)
started=$SECONDS

"$root/scripts/setup.sh" clang-14 libclang-rt-14-dev
cmake -S "$root" -B "$build" -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" -DVELMORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice cmake --build "$build" -j "$(nproc)"
echo "fuzz: built in $((SECONDS - started)) s"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
  fuzzer=$build/fuzz/${target}_fuzzer
  findings=$build/findings/$target
  corpus=$build/corpus/$target
  log=$build/findings/$target.log
  mkdir -p "$findings" "$corpus"
  target_started=$SECONDS

  mapfile -t reproducers < <(find "$root/fuzz/regressions/$target" -type f ! -name '*.py' \
                               ! -name '*.md' 2>/dev/null | sort)
  for reproducer in "${reproducers[@]}"; do
    reproducer_log=$build/findings/$target-${reproducer##*/}.log
    if ! "$fuzzer" "${limits[@]}" -artifact_prefix="$findings/" "$reproducer" \
         >"$reproducer_log" 2>&1; then
      echo "fuzz: $target: the reproducer ${reproducer#"$root"/} fails (log: $reproducer_log):" >&2
      grep -E '^(SUMMARY|Property broken|==[0-9]+==ERROR)|runtime error' "$reproducer_log" >&2 ||
        tail -n 5 "$reproducer_log" >&2
      failed+=("$target (${reproducer##*/})")
    fi
  done

  # New inputs go into the first folder; the committed seeds are only read.
  if ! "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz: $target found a fault (log: $log):" >&2
    grep -E '^(SUMMARY|Property broken|==[0-9]+==ERROR)|runtime error' "$log" >&2 || tail -n 5 "$log" >&2
    ls "$findings" >&2
    failed+=("$target (fuzzing)")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  echo "fuzz: $target: ${runs:-?} runs, ${coverage:-cov: ?}, $((SECONDS - target_started)) s"
done

echo "fuzz: done in $((SECONDS - started)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]}" >&2
  exit 1
fi
