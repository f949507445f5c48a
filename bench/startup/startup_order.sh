#!/usr/bin/env bash
# Writes the link order of the client's start-up code: the functions of the
# executable that run from process start to the idle sign-in page against
# the local test service, as seen by callgrind, turned into the list of the
# code sections holding them, which the link places first (startup_sections.py).
#   bench/startup/startup_order.sh BUILD_DIR [OUTPUT]
# OUTPUT defaults to bench/startup/startup_order.txt, which the client's link
# reads (src/CMakeLists.txt): run this again after changes to what the
# start-up runs, with a build of the `run` preset.
set -euo pipefail
build=$(realpath "${1:?build directory}")
out=${2:-$(dirname "$(realpath "$0")")/startup_order.txt}
client="$build/src/morlan_client"

. "$(dirname "$0")/local_service.sh"

MORLAN_STARTUP_PROBE=1 HOME="$state/home" timeout 600 valgrind --tool=callgrind \
  --demangle=no --compress-strings=no --compress-pos=no --dump-instr=no \
  --callgrind-out-file="$state/callgrind.out" \
  "$client" --endpoint "$address" --ca-file "$ca" > "$state/client.txt" 2>&1 || true

# Each function record ("fn=") belongs to the object named by the last
# "ob=" line; the executable's own are kept, in the order first seen.
awk -v exe="$(realpath "$client")" '
  /^ob=/ { ob = substr($0, 4) }
  /^fn=/ { if (ob == exe) { f = substr($0, 4); sub(/\x27.*/, "", f); if (!(f in seen)) { seen[f] = 1; print f } } }
' "$state/callgrind.out" > "$state/functions.txt"
if ! grep -q '^first painted window' "$state/client.txt" || [ ! -s "$state/functions.txt" ]; then
  echo "the client did not reach its first paint under callgrind; it said:" >&2
  cat "$state/client.txt" >&2
  exit 1
fi
python3 "$(dirname "$0")/startup_sections.py" "$build" "$state/functions.txt" "$out"
