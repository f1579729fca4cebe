#!/usr/bin/env bash
# Prints the project's performance figures. Nothing here passes or fails.
#   tests/bench/run.sh [TREE]   (make bench): the frame's own work, then each
#                               driver beside this file (*_bench.sh)
set -euo pipefail
tree=${1:-build/linux}
if [[ -x $tree/drelm_frame_bench ]]; then
  echo "== one frame's own work, GL stubbed"
  "$tree/drelm_frame_bench" 2>&1 | grep -v "built as DEBUG"
fi
for extra in "$(dirname "${BASH_SOURCE[0]}")"/*_bench.sh; do
  [[ -e $extra ]] && bash "$extra" "$tree"
done
exit 0
