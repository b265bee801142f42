#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the sanitizers, and runs
# every test. QUORLIN_PRESET=dev runs the faster build without sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${QUORLIN_PRESET:-ci}
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j 4
