#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the full build (GUI included), its tests and one smoke run of every benchmark,
#   2. the tests outside the window again under a German locale, whose decimal comma must not
#      reach any file or parse,
#   3. everything again, the window and its tests included, under AddressSanitizer and
#      UndefinedBehaviorSanitizer,
#   4. the fuzz targets, each replaying its kept corpus and fuzzing a copy of it for a short time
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
    if [ "$preset" = default ]; then
        echo "=== default, German locale ==="
        LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --preset default --label-exclude '^gui_tests$'
    fi
done
