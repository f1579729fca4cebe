#!/usr/bin/env bash
# drelm-shapes from-mesh beside Assimp alone on a million triangles.
#   tests/bench/mesh_bench.sh [TREE]
set -uo pipefail
tree=${1:-build/linux}
if [[ ! -x $tree/drelm_mesh_bench ]]; then
  echo "== from-mesh: $tree/drelm_mesh_bench missing (no Assimp in this tree), skipped"
  exit 0
fi
echo "== from-mesh beside Assimp alone, and its stages"
"$tree/drelm_mesh_bench"
