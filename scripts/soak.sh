#!/usr/bin/env bash
# A long run at the full line rate: scripts/line_rate.sh for 30 minutes (or MINUTES), the log on
# and the Roll over policy (the window takes it from the sample MONITOR.INI of the build tree,
# flowmon from its option). The measured time starts after a minute, once the store of 32001
# records has filled and rolled over, so the memory growth it reports is that of the long run.
# Prints the records lost, the log lines lost and the memory growth.
#
#   scripts/soak.sh [MINUTES] [--flowmon] [--keep DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=30
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    minutes=$1
    shift
fi
exec bash scripts/line_rate.sh --seconds $((minutes * 60)) --settle 60 "$@"
