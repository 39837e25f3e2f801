#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (GUI included), its tests and one smoke run of every benchmark,
#   2. the core and its non-GUI tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the fuzz targets, each replaying its kept corpus and fuzzing a copy of it for a short time
#      (FLOW_FUZZ_SECONDS, tests/fuzz/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=${FLOW_JOBS:-2}

for preset in default asan fuzz; do
    echo "=== $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset"
done
