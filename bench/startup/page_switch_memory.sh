#!/usr/bin/env bash
# Resident memory of the client over use: signed in as the demo
# administrator of a local test service with its demo data, it switches
# between the left bar's entries in turn and prints its memory after the
# sign-in and every 50 switches (morlan_page_switch_memory).
#   bench/startup/page_switch_memory.sh BUILD_DIR [SWITCHES [ROUTE,ROUTE...]]
# WALK_WORKSPACE names a workspace to connect to first ("Demo warehouse",
# "Corner shop"): the walk then switches between that workspace's entries.
# Memory that stays flat over the switches is what a long session needs.
# WALK_EVERY sets how often it reports, WALK_OPTIONS adds options (e.g.
# --objects: the live QObjects by class that changed since the last report);
# WALK_WRAPPER runs the walk under a tool; with --heap-marks, heap_growth.py
# then names what the heap gained between two reports, e.g.
#   WALK_WRAPPER="heaptrack -o /tmp/walk" WALK_OPTIONS=--heap-marks \
#     bench/startup/page_switch_memory.sh build/run 600
#   bench/startup/heap_growth.py /tmp/walk.zst 100 600
set -euo pipefail
build=${1:?build directory}
switches=${2:-600}
routes=${3:-}
service_options=--seed-demo
. "$(dirname "$0")/local_service.sh"
for _ in $(seq 50); do grep -q '^demo-password ' "$state/service.txt" 2>/dev/null && break; sleep 0.1; done
# The sign-in stores the session in the credential store: a keyring made
# and unlocked here, or its daemon would ask for a password on screen.
if command -v gnome-keyring-daemon > /dev/null; then
  echo -n walk | HOME="$state/home" gnome-keyring-daemon --unlock --components=secrets > /dev/null
fi
# The texts and pictures delivered beside the client are in the source tree.
HOME="$state/home" MORLAN_ASSET_ROOT="$(cd "$(dirname "$0")/../.." && pwd)" \
  ${WALK_WRAPPER:-} "$build/bench/startup/morlan_page_switch_memory" --endpoint "$address" --ca-file "$ca" \
  --email "$(sed -n 's/^demo-email //p' "$state/service.txt")" \
  --password "$(sed -n 's/^demo-password //p' "$state/service.txt")" \
  --switches "$switches" --every "${WALK_EVERY:-50}" --routes "$routes" --workspace "${WALK_WORKSPACE:-}" \
  ${WALK_OPTIONS:-}
