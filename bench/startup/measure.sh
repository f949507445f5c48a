#!/usr/bin/env bash
# Start-up time and idle memory of the client next to a bare Qt Widgets
# window, each started ten times the same way under one Xvfb display.
#   bench/startup/measure.sh BUILD_DIR [RUNS]
# The client is pointed at a local test service started here.
set -euo pipefail
build=${1:?build directory}
runs=${2:-10}
client="$build/src/morlan_client"
bare="$build/bench/startup/morlan_bare_window"
service="$build/tests/service/morlan_test_service"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

state=$(mktemp -d)
"$service" --state-dir "$state" > "$state/service.txt" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -rf "$state"' EXIT
for _ in $(seq 50); do grep -q '^address ' "$state/service.txt" 2>/dev/null && break; sleep 0.1; done
address=$(sed -n 's/^address //p' "$state/service.txt")
ca=$(sed -n 's/^ca //p' "$state/service.txt")

# A home of its own, so no user settings or caches interfere; one unmeasured
# start of each fills the font cache there first.
mkdir -p "$state/home"

measure() {
  local name=$1; shift
  local times=() rss=()
  MORLAN_STARTUP_PROBE=1 HOME="$state/home" "$@" > /dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    out=$(MORLAN_STARTUP_PROBE=1 HOME="$state/home" "$@" 2>/dev/null)
    times+=("$(sed -n 's/^first painted window after \([0-9.]*\) ms/\1/p' <<<"$out")")
    rss+=("$(sed -n 's/^idle VmRSS: *\([0-9]*\) kB/\1/p' <<<"$out")")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
  echo "$name: start-up median $(median "${times[@]}") ms (runs: ${times[*]}); idle RSS median $(median "${rss[@]}") kB"
}

measure "bare Qt Widgets window" "$bare"
measure "morlan_client" "$client" --endpoint "$address" --ca-file "$ca"
