#!/usr/bin/env bash
# Takes the README's pictures of the desktop program under a virtual X display: the monitor
# page after a few seconds of measuring the simulated sensor (at the window's first size and
# enlarged to 1600 x 1000), the table page, the identification page and a parameter page.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${FLOW_JOBS:-2}" --target flowmonitor
bin=build/default/bin/flowmonitor

shoot() {
    xvfb-run -a -s "-screen 0 1920x1200x24" "$bin" --simulate "$@"
}
shoot --screenshot docs/monitor.png --measure-seconds "${MEASURE_SECONDS:-20}"
shoot --size 1600x1000 --screenshot docs/monitor_large.png --measure-seconds "${MEASURE_SECONDS:-20}"
shoot --page TSTable --screenshot docs/table.png --measure-seconds "${MEASURE_SECONDS:-5}"
shoot --page TSIdent --screenshot docs/identification.png
shoot --page TSOut2 --screenshot docs/parameters.png
