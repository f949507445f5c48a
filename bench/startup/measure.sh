#!/usr/bin/env bash
# Start-up time and idle memory of the client next to a bare Qt Widgets
# window and the floor window (the bare one plus the TLS call, credential
# read and text that the client's start cannot leave out), each started ten
# times the same way under one Xvfb display.
#   bench/startup/measure.sh BUILD_DIR [RUNS]
# The client is pointed at a local test service started here, then at an
# address that accepts connections and never answers.
# The start-up time is that of the settled frame: the end of the last frame
# before the window went 200 ms without painting (a start may paint twice in
# a row, the second with the layout and colours the user sees); the first
# painted frame is shown beside it. The headline is the client against the
# floor window, which does what the client's start cannot leave out: the
# ratios to the bare window swing with how idle the machine is.
set -euo pipefail
build=${1:?build directory}
runs=${2:-10}
client="$build/src/morlan_client"
bare="$build/bench/startup/morlan_bare_window"
floor="$build/bench/startup/morlan_floor_window"

# The local test service; one unmeasured start of each program fills the
# font cache in the home made for them first.
. "$(dirname "$0")/local_service.sh"

# A port that accepts connections and never answers (a silent network).
silent_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -c "import socket,time
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', $silent_port)); s.listen(64)
held=[]
while True: held.append(s.accept()[0])" &
silent_pid=$!
trap 'kill "$service_pid" "$silent_pid" 2>/dev/null && wait 2>/dev/null; rm -rf "$state" || true' EXIT

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One start: prints "<settled ms> <first paint ms> <idle RSS kB>".
once() {
  local out
  out=$(MORLAN_STARTUP_PROBE=1 HOME="$state/home" timeout 60 "$@" 2>/dev/null || true)
  echo "$(sed -n 's/^settled window after \([0-9.]*\) ms/\1/p' <<<"$out")" \
    "$(sed -n 's/^first painted window after \([0-9.]*\) ms/\1/p' <<<"$out")" \
    "$(sed -n 's/^idle VmRSS: *\([0-9]*\) kB/\1/p' <<<"$out")"
}

# The bare window, the floor window and the client started alternately, so
# load from others on the machine falls on all alike; compare the ratios, not
# the times. The floor window talks to the client's address.
compare() {
  local label=$1; shift
  local bt=() bp=() br=() ft=() fp=() fr=() ct=() cp=() cr=() t p m
  once "$bare" > /dev/null; once "$floor" "$@" > /dev/null; once "$client" "$@" > /dev/null
  for _ in $(seq "$runs"); do
    read -r t p m <<<"$(once "$bare")"; bt+=("$t"); bp+=("$p"); br+=("$m")
    read -r t p m <<<"$(once "$floor" "$@")"; ft+=("$t"); fp+=("$p"); fr+=("$m")
    read -r t p m <<<"$(once "$client" "$@")"; ct+=("$t"); cp+=("$p"); cr+=("$m")
  done
  local b bm f fm c cm
  b=$(median "${bt[@]}"); f=$(median "${ft[@]}"); c=$(median "${ct[@]}")
  bm=$(median "${br[@]}"); fm=$(median "${fr[@]}"); cm=$(median "${cr[@]}")
  ratio() { awk -v x="$1" -v y="$2" 'BEGIN {printf "%.2f", x / y}'; }
  echo "[$label] client/floor: start-up $(ratio "$c" "$f")x, idle memory $(ratio "$cm" "$fm")x"
  echo "[$label] bare window: settled median $b ms (runs: ${bt[*]}; first paint median $(median "${bp[@]}") ms);" \
    "idle RSS median $bm kB"
  echo "[$label] floor window: settled median $f ms (runs: ${ft[*]}; first paint median $(median "${fp[@]}") ms);" \
    "idle RSS median $fm kB"
  echo "[$label] morlan_client: settled median $c ms (runs: ${ct[*]}; first paint median $(median "${cp[@]}") ms);" \
    "idle RSS median $cm kB"
  echo "[$label] against the bare window (swings with the machine's idleness): start-up floor/bare" \
    "$(ratio "$f" "$b")x, client/bare $(ratio "$c" "$b")x; idle memory floor/bare $(ratio "$fm" "$bm")x," \
    "client/bare $(ratio "$cm" "$bm")x"
}

compare "local test service" --endpoint "$address" --ca-file "$ca"
compare "silent address" --endpoint "127.0.0.1:$silent_port" --ca-file "$ca"
