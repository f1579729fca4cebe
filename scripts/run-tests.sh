#!/usr/bin/env bash
# Runs ctest in each tree and ends with what a reader looks for at the foot of
# a long log: each skipped test with its reason (the last line it printed,
# which ctest does not show), one summary line per tree, the totals, then the
# name of every test that failed, so that no failure is left hundreds of
# lines up. Exits 1 when a test failed or a tree's ctest could not run.
#   run-tests.sh JOBS TREE...
set -uo pipefail
if (($# < 2)); then
  echo "usage: $0 JOBS TREE..." >&2
  exit 2
fi
jobs=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT

summaries=() failures=() skips=()
passed=0 failed=0 skipped=0
for tree in "$@"; do
  echo "=== ctest $tree"
  (cd "$tree" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log"
  code=${PIPESTATUS[0]}
  # ctest's own closing line, and the lists under "did not run" and "FAILED".
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  tree_skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log")
  mapfile -t names < <(awk '/^The following tests FAILED:/ { on = 1; next }
    on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); print; next }
    { on = 0 }' "$log")
  if [[ -z $summary ]]; then
    summaries+=("$tree: ctest ended with code $code and no summary")
    failures+=("FAILED $tree: ctest itself (code $code)")
    continue
  fi
  total=${summary##* out of }
  tree_failed=$(sed -E 's/^[0-9]+% tests passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  summaries+=("$tree: $summary ($tree_skipped skipped)")
  passed=$((passed + total - tree_failed - tree_skipped))
  failed=$((failed + tree_failed))
  skipped=$((skipped + tree_skipped))
  for name in "${names[@]}"; do
    failures+=("FAILED $tree: $name")
  done
  # A skipped test's output, in ctest's own log of the run, ends with why.
  mapfile -t skipped_names < <(sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
  for name in "${skipped_names[@]}"; do
    why=$(awk -v name="$name" '$0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); on = ($0 == name) }
      on && /^<end of output>$/ { print last; exit } on { last = $0 }' "$tree/Testing/Temporary/LastTest.log" 2>/dev/null)
    skips+=("skipped $tree: $name: ${why:-(it said nothing)}")
  done
  if ((code != 0 && ${#names[@]} == 0)); then
    failures+=("FAILED $tree: ctest ended with code $code")
  fi
done

if ((${#skips[@]})); then
  echo "=== skipped"
  printf '%s\n' "${skips[@]}"
fi
echo "=== summary"
printf '%s\n' "${summaries[@]}"
echo "total: $passed passed, $failed failed, $skipped skipped"
((${#failures[@]} == 0)) || { printf '%s\n' "${failures[@]}"; exit 1; }
