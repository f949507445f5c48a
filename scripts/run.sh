#!/usr/bin/env bash
# Installs what is needed, builds the client and starts it. Without a
# configured service host (MORLAN_SERVICE_HOST) it starts the local test
# service and points the client at it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
host="${MORLAN_SERVICE_HOST:-}"
# An optimised build of the client and the local test service only; the
# test suites and benchmarks are built by scripts/test.sh.
cmake --preset run -DMORLAN_SERVICE_HOST="$host" >/dev/null
cmake --build --preset run -j "$(nproc)"

bin=build/run
# The OAuth browser window (WebEngine): Chromium's sandbox refuses to run as root.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -n "$host" ] && [ -x "$bin/src/morlan_client" ]; then
  exec "$bin/src/morlan_client"
fi

state=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$state"' EXIT
"$bin/tests/service/morlan_test_service" --state-dir "$state" --seed-demo > "$state/service.txt" &
service_pid=$!
for _ in $(seq 50); do grep -q '^address ' "$state/service.txt" 2>/dev/null && break; sleep 0.1; done
address=$(sed -n 's/^address //p' "$state/service.txt")
ca=$(sed -n 's/^ca //p' "$state/service.txt")
echo "Local test service at $address (CA: $ca)"
echo "Demo account (privileged): $(sed -n 's/^demo-email //p' "$state/service.txt")" \
     "password: $(sed -n 's/^demo-password //p' "$state/service.txt")"
echo "Plain member of the demo workspace: $(sed -n 's/^member-email //p' "$state/service.txt")" \
     "password: $(sed -n 's/^member-password //p' "$state/service.txt")"
echo "An online top-up counts as paid after: kill -USR1 $service_pid"

if [ -x "$bin/src/morlan_client" ]; then
  "$bin/src/morlan_client" --endpoint "$address" --ca-file "$ca"
else
  echo "The client window is not built yet; the test service runs until Ctrl+C."
  wait
fi
