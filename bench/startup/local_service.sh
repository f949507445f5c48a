# Sourced by the start-up scripts, with their arguments: runs the script
# again under a display and a session bus when it has none, then starts the
# local test service of the build "$build" with its state under a fresh
# "$state" folder (and the options in "$service_options", if any), sets
# "$address" and "$ca", makes "$state/home" (a home of its own for the
# programs started) and ends the service on exit.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
# A desktop session has its message bus (notifications, credential store);
# without one each start would first launch a bus of its own.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
state=$(mktemp -d)
"$build/tests/service/morlan_test_service" --state-dir "$state" ${service_options:-} > "$state/service.txt" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null; rm -rf "$state" || true' EXIT
for _ in $(seq 50); do grep -q '^address ' "$state/service.txt" 2>/dev/null && break; sleep 0.1; done
address=$(sed -n 's/^address //p' "$state/service.txt")
ca=$(sed -n 's/^ca //p' "$state/service.txt")
mkdir -p "$state/home"
