#!/usr/bin/env bash
# Installs what is missing, builds, and runs the monitor's main job on the simulated sensor.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${FLOW_JOBS:-2}"
exec build/default/bin/flowmon --simulate ping
