#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the sanitizers, runs the
# fuzz targets briefly on a clang build, then runs every test.
# QUORLIN_PRESET=dev is the fast path: the build without sanitizers, no fuzz build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${QUORLIN_PRESET:-ci}
"$root/scripts/install-deps.sh"
cd "$root"
status=0
if [ "$preset" = ci ]; then
  cmake --preset fuzz > /dev/null
  cmake --build --preset fuzz -j "$(nproc)"
  ctest --preset fuzz -j 4 || status=$?
fi

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j 4 || status=$?
exit "$status"
