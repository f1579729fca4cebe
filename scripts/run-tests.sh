#!/usr/bin/env bash
# Runs ctest in each tree and ends with what a reader looks for at the foot of
# a long log: each skipped test with its reason (which ctest does not show),
# one summary line per tree, the totals, then every test that failed with
# its first failing check, so that no failure is left hundreds of lines up.
# Exits 1 when a test failed or a tree's ctest could not run.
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
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# why KIND NAME LASTTEST: from the test's output in ctest's log of the run,
# its first failing check (KIND failed) or its reason (KIND skipped), on one
# line. A GoogleTest case's first "file:line: Failure" with its message, or
# its "Skipped" message; a script's first "not ok - " line of lib.sh's
# checks with the line of detail under it; a sanitizer's report; else the
# last line it printed. Paths are given from the source tree.
why() {
  awk -v kind="$1" -v name="$2" -v root="$source_dir/" '
    function tidy(text) {
      gsub(/\r/, "", text)
      while ((at = index(text, root))) text = substr(text, 1, at - 1) substr(text, at + length(root))
      return text
    }
    function trimmed(text) { gsub(/^[ \t]+|[ \t]+$/, "", text); return text }
    # The message under a GoogleTest "Failure" or "Skipped" line: up to a
    # blank line, the next case line ("[ ... ]") or the next report.
    function message(from,   text, j) {
      text = ""
      for (j = from; j <= n && line[j] !~ /^(\[|[[:space:]]*$)/ && line[j] !~ /: (Failure|Skipped)$/; j++)
        text = text (text == "" ? "" : " ") trimmed(line[j])
      return tidy(text)
    }
    function shown(text) { return length(text) > 400 ? substr(text, 1, 397) "..." : text }
    !out && /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); mine = ($0 == name); next }
    mine && out && /^<end of output>$/ { exit }
    mine && out { line[++n] = $0; next }
    mine && /^Output:$/ { getline; out = 1; next }
    END {
      for (i = 1; i <= n; i++) {
        if (kind == "failed" && line[i] ~ /(:[0-9]+|^unknown file): Failure$/) {
          print shown(tidy(line[i]) " " message(i + 1)); exit
        }
        if (kind == "skipped" && line[i] ~ /:[0-9]+: Skipped$/) {
          text = message(i + 1)
          print shown(text == "" ? tidy(line[i]) : text); exit
        }
      }
      if (kind == "failed") {
        for (i = 1; i <= n; i++) if (line[i] ~ /^not ok - /) {
          text = line[i]
          if (line[i + 1] ~ /^#[ \t]/) text = text " (" trimmed(substr(line[i + 1], 2)) ")"
          print shown(tidy(text)); exit
        }
        for (i = 1; i <= n; i++) if (line[i] ~ /==[0-9]+==ERROR: |: runtime error: /) {
          print shown(tidy(trimmed(line[i]))); exit
        }
      }
      while (n > 0 && line[n] ~ /^[[:space:]]*$/) n--
      print n ? shown(tidy(line[n])) : "(it said nothing)"
    }' "$3" 2>/dev/null
}

summaries=() failures=() skips=()
passed=0 failed=0 skipped=0
for tree in "$@"; do
  echo "=== ctest $tree"
  # The whole output of every test in ctest's log, for the causes below.
  (cd "$tree" && ctest --output-on-failure -j "$jobs" --test-output-size-passed 1048576 \
    --test-output-size-failed 1048576) 2>&1 | tee "$log"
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
  # ctest names a failure with how it ended: "name (Failed)", "(Timeout)".
  for name in "${names[@]}"; do
    cause=$(why failed "${name% (*)}" "$tree/Testing/Temporary/LastTest.log")
    failures+=("FAILED $tree: $name: ${cause:-(no log of its output)}")
  done
  mapfile -t skipped_names < <(sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
  for name in "${skipped_names[@]}"; do
    cause=$(why skipped "$name" "$tree/Testing/Temporary/LastTest.log")
    skips+=("skipped $tree: $name: ${cause:-(no log of its output)}")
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
