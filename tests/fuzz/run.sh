#!/usr/bin/env bash
# Runs one fuzz target and tells what it found.
#   run.sh TREE NAME LIMIT [fresh]
# TREE is the fuzz build tree, NAME the target (loader, command_line,
# from_text, info, mesh, texture, model_file), LIMIT a libFuzzer bound
# (-runs=N or -max_total_time=S).
# New inputs gather in TREE/fuzz-work/NAME/corpus (the seeds in the source
# tree are only read); "fresh" starts that corpus empty and fixes the
# mutations' seed, for a repeatable test. Whatever makes the target fail lands in TREE/fuzz-work/NAME/found/,
# to become a fixture of the ordinary tests. Exit 0 when nothing was found.
set -uo pipefail
tree=$1 name=$2 limit=$3 fresh=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
bin=$tree/fuzz_$name
seeds=$here/corpus/$name
work=$tree/fuzz-work/$name
# The longest input worth trying: two shape records and a little more for the
# library readers, a long text for from-text, a small model with a texture
# inside, a long command line.
case $name in
  loader|info) max_len=12000 ;;
  from_text|mesh) max_len=20000 ;;
  texture|model_file) max_len=8192 ;;
  *) max_len=1024 ;;
esac
# A run of Assimp on a file of a few kilobytes that lasts this long is a
# hang to report, not a slow input to wait for.
extra=()
[[ $name == model_file ]] && extra=(-timeout=20)
# A fresh run is the tests': its corpus starts empty and its mutations from
# one seed, so the same build fuzzes the same inputs every time.
[[ -n $fresh ]] && rm -rf "$work/corpus" && extra+=(-seed=1)
rm -rf "$work/found"
mkdir -p "$work/corpus" "$work/found"
log=$work/log
export TMPDIR=$work  # the loader's scratch file
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
"$bin" "$limit" "${extra[@]}" -max_len=$max_len -print_final_stats=1 -artifact_prefix="$work/found/" \
  "$work/corpus" "$seeds" >"$log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
inputs=$(find "$work/corpus" -type f | wc -l)
found=$(find "$work/found" -type f | wc -l)
echo "fuzz $name: ${runs:-?} runs, ${cov:-cov: ?} edges, $inputs new inputs kept, $found found"
for f in "$work/found"/*; do [[ -e $f ]] && echo "  found: $f"; done
if ((status != 0 || found != 0)); then
  echo "--- $log (last lines)"
  tail -n 40 "$log"
  exit 1
fi
exit 0
