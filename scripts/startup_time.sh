#!/usr/bin/env bash
# Measures the desktop program's start-up: from launching the process to the first painting of
# its window, on a virtual X display, several times; prints each run and the median.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${FLOW_ON_XVFB:-}" ]; then
    bash scripts/setup.sh
    cmake --preset default >/dev/null
    cmake --build --preset default -j "${FLOW_JOBS:-2}" --target flowmonitor
    FLOW_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

times=()
for i in $(seq "${RUNS:-7}"); do
    start=$(date +%s%N)
    painted=$(build/default/bin/flowmonitor --simulate --startup-time 2>/dev/null |
        awk '/^first-paint-ns/ {print $2}')
    t=$(((painted - start) / 1000000))
    echo "run $i: $t ms"
    times+=("$t")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$((${#sorted[@]} / 2))]} ms"
