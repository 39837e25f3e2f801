#!/usr/bin/env bash
# Measures a program at the full line rate: the simulated sensor paced at 115200 baud in its
# densest stream (auto mode 3, one 7-byte record every millisecond, the record's running number
# as its flow) on a pseudo-terminal, and the desktop program (under Xvfb when there is no
# display) or flowmon measuring it with 10 values per refresh and the log on. Prints the records
# received and lost (gaps in the counting flow), the log lines lost, the program's CPU time as a
# per cent of one core and its resident memory at the start and the end of the measured time.
# With --publish the program sends every record to a Mosquitto broker of the script's own on
# 127.0.0.1, and a subscriber counts the records that arrived, the gaps and the repeats; compare
# the CPU figure with a run without it. A measurement, not a test.
#
#   scripts/line_rate.sh [--flowmon] [--publish] [--seconds S] [--settle S] [--runs N] [--keep DIR]
#
# --seconds: measured time (default 20); --settle: time before the measured time starts, for the
# program to get going (default 2); --runs: measure N times one after the other and give the
# median CPU figure too (on a shared or virtual machine one run can take twice the CPU time of
# the next for the same work); --keep: leave the log and the program's output in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

program=window
publish=
seconds=20
settle=2
runs=1
keep=
while [ $# -gt 0 ]; do
    case "$1" in
    --flowmon) program=flowmon ;;
    --publish) publish=1 ;;
    --seconds) seconds=$2; shift ;;
    --settle) settle=$2; shift ;;
    --runs) runs=$2; shift ;;
    --keep) keep=$2; shift ;;
    *)
        echo "usage: $0 [--flowmon] [--publish] [--seconds S] [--settle S] [--runs N] [--keep DIR]" >&2
        exit 2
        ;;
    esac
    shift
done

if [ -z "${FLOW_LINE_RATE_BUILT:-}" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j "${FLOW_JOBS:-2}" --target flowmonitor flowmon flowsensor-sim
    export FLOW_LINE_RATE_BUILT=1
fi
if [ "$runs" -gt 1 ]; then
    results=$(mktemp)
    trap 'rm -f "$results"' EXIT
    for run in $(seq "$runs"); do
        echo "run $run of $runs:"
        bash "$0" --seconds "$seconds" --settle "$settle" --runs 1 ${publish:+--publish} \
            $([ "$program" = flowmon ] && echo --flowmon) | tee -a "$results" | sed 's/^/  /'
    done
    cpu=$(awk '/^CPU:/ {print $2}' "$results" | sort -g)
    lost=$(awk '/^records lost:/ {n += $3} /^published lost:/ {n += $3} END {print n + 0}' "$results")
    log_lost=$(awk '/^log lines lost:/ {n += $4} END {print n + 0}' "$results")
    echo "$cpu" | awk -v lost="$lost" -v log_lost="$log_lost" '{cpu[++n] = $1}
        END {
            median = n % 2 ? cpu[(n + 1) / 2] : (cpu[n / 2] + cpu[n / 2 + 1]) / 2
            printf "%d runs: CPU median %.2f %% of one core (%.2f to %.2f), ", n, median, cpu[1], cpu[n]
            printf "records lost %d, log lines lost %d\n", lost, log_lost
        }'
    exit 0
fi
if [ "$program" = window ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --seconds "$seconds" \
        --settle "$settle" ${keep:+--keep "$keep"} ${publish:+--publish} \
        $([ "$program" = flowmon ] && echo --flowmon)
fi

bin=build/default/bin
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ -n "$keep" ]; then
        mkdir -p "$keep" && cp "$work"/* "$keep"/
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$bin/flowsensor-sim" --pace --serial-mode 3 --serial-time 1 --counting-flow \
    --link "$work/port" >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 100); do
    [ -L "$work/port" ] && break
    sleep 0.1
done

# The broker and a subscriber that writes each message on a line of its own.
publish_args=()
home_args=()
if [ -n "$publish" ]; then
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    printf 'user %s\nlistener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' \
        "$(id -un)" "$port" >"$work/broker.conf"
    mosquitto -c "$work/broker.conf" >"$work/broker.err" 2>&1 &
    pids+=($!)
    sleep 0.5
    mosquitto_sub -p "$port" -q 1 -t 'flowmonitor/+/records' >"$work/published.txt" 2>/dev/null &
    pids+=($!)
    publish_args=(--publish "mqtt://127.0.0.1:$port")
    # The window takes its broker from MONITOR.INI: a home of its own with the data files.
    mkdir "$work/home"
    cp -r "$bin"/MONITOR.INI "$bin"/TYPE.INI "$bin"/HWIDENT.INI "$work/home/"
    printf 'MQTT_PUBLISH=ON\r\nMQTT_BROKER=mqtt://127.0.0.1:%s\r\n' "$port" >>"$work/home/MONITOR.INI"
    home_args=(--home "$work/home")
fi

if [ "$program" = window ]; then
    "$bin/flowmonitor" "${home_args[@]}" --port "$work/port" --start --log "$work/log.txt" \
        >"$work/program.out" 2>"$work/program.err" &
else
    # A background job cannot get Ctrl+C: flowmon ends by its time, just after the measurement.
    "$bin/flowmon" --port "$work/port" measure --refresh 10 --overflow rollover \
        --seconds "$(awk -v a="$settle" -v b="$seconds" 'BEGIN {print a + b + 1}')" \
        --log "$work/log.txt" "${publish_args[@]}" >"$work/program.out" 2>"$work/program.err" &
fi
pid=$!
pids+=("$pid")

# utime + stime of the process, in clock ticks (the name in field 2 has no blanks here).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

sleep "$settle"
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
rss_start=$(rss_kb)
ticks_start=$(cpu_ticks)
t_start=$(date +%s.%N)
sleep "$seconds"
ticks_end=$(cpu_ticks)
t_end=$(date +%s.%N)
rss_end=$(rss_kb)
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
# The window's log is complete after every measurement tick: it may just be ended (Ctrl+C of a
# desktop session: what it still had to publish then is the "unsent" figure below).
[ "$program" = window ] && kill "$pid"
wait "$pid" || true
[ -n "$publish" ] && sleep 1

# Checks the lines of a log or of flowmon's output against the counting flow: each record line
# is date, time and flow, 12 characters and a tab each; the flow counts up by one (modulo 30000).
check_rows() {
    awk -F'\t' -v cr="$2" '
        NR <= 10 && !started { if ($1 ~ /^date/) started = 1; next }
        {
            line = $0
            if (cr) { if (sub(/\r$/, "", line) != 1) { bad++; next } }
            n = split(line, cell, "\t")
            if (n != 4 || cell[4] != "" || length(cell[1]) != 12 || length(cell[3]) != 12 ||
                cell[3] !~ /^ *[0-9]+ *$/) { bad++; next }
            flow = cell[3] + 0
            if (rows > 0 && flow != (last + 1) % 30000) gaps += (flow - last - 1 + 30000) % 30000
            last = flow; rows++
        }
        END { printf "%d %d %d\n", rows, gaps, bad }' "$1"
}

read -r log_rows log_gaps log_bad < <(check_rows "$work/log.txt" 1)
if [ "$program" = flowmon ]; then
    read -r rows gaps bad < <(check_rows "$work/program.out" 0)
else
    # The window shows its records only on screen: its log is the record of what it received.
    rows=$log_rows gaps=$log_gaps bad=$log_bad
fi
log_lost=$((log_gaps + log_bad + rows - log_rows))
sim_lost=$(grep -o 'lost [0-9]*' "$work/sim.err" | tail -1 | cut -d' ' -f2 || true)

awk -v ticks=$((ticks_end - ticks_start)) -v hz="$(getconf CLK_TCK)" \
    -v t0="$t_start" -v t1="$t_end" -v rss0="$rss_start" -v rss1="$rss_end" \
    -v program="$program" -v rows="$rows" -v gaps="$gaps" -v bad="$bad" -v log_lost="$log_lost" \
    -v sim_lost="${sim_lost:-0}" -v load0="$load_start" -v load1="$load_end" \
    -v settle="$settle" 'BEGIN {
    printf "program:          %s, %.0f s measured after %s s\n", program, t1 - t0, settle
    printf "records received: %d\n", rows
    printf "records lost:     %d (and %d garbled)\n", gaps, bad
    printf "log lines lost:   %d\n", log_lost
    printf "bytes the simulated sensor could not deliver: %d\n", sim_lost
    printf "CPU:              %.2f %% of one core\n", 100 * ticks / hz / (t1 - t0)
    printf "resident memory:  %.1f MB at the start, %.1f MB at the end (%+.2f MB)\n",
        rss0 / 1024, rss1 / 1024, (rss1 - rss0) / 1024
    printf "load average:     %s at the start, %s at the end\n", load0, load1
}'

# The records at the subscriber against the log: their numbers count up from 0 without a gap;
# a number seen before is a repeat (QoS 1 after a lost acknowledgement).
if [ -n "$publish" ]; then
    python3 - "$work/published.txt" "$log_rows" <<'PY'
import json, sys
seen, gaps, repeats, last = 0, 0, 0, -1
for line in open(sys.argv[1]):
    for record in json.loads(line):
        n = record["record"]
        if n <= last:
            repeats += 1
            continue
        gaps += n - last - 1
        last = n
        seen += 1
logged = int(sys.argv[2])
print(f"published:        {seen} records, {repeats} repeated")
print(f"published lost:   {gaps} (and {max(logged - seen - gaps, 0)} unsent at the end of {logged} logged)")
PY
fi
