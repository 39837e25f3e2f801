#!/usr/bin/env bash
# Installs what is missing, builds, and runs the monitor's main job on the simulated sensor:
# the desktop program where there is a display, otherwise the same measurement headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${FLOW_JOBS:-2}"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/default/bin/flowmonitor --simulate
fi
exec build/default/bin/flowmon --simulate measure --seconds 10
