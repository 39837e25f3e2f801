#!/usr/bin/env bash
# Installs what is missing, builds what changed, and runs the monitor's main job on the
# simulated sensor: the desktop program where there is a display, otherwise the same
# measurement headless. The first run builds everything (several minutes); later runs only
# rebuild what changed since, which takes a moment when nothing did.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# A configured build folder reconfigures itself when a CMakeLists.txt changes.
[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default -j "${FLOW_JOBS:-2}" --target flowmonitor flowmon flowsensor-sim
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/default/bin/flowmonitor --simulate
fi
exec build/default/bin/flowmon --simulate measure --seconds 10
