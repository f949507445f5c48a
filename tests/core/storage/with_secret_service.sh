#!/bin/sh
# Runs a command with an unlocked gnome-keyring serving the Secret Service on
# the current session bus (start it under dbus-run-session). The keyring
# lives in a temporary home that is removed afterwards; its default
# collection is created and unlocked with a password given on stdin, so
# nothing ever asks for one.
#
# When no Secret Service can be started at all, the command runs with
# MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE set to the reason.
set -u
keyring_home=$(mktemp -d)
daemon_pid=
cleanup() {
    if [ -n "$daemon_pid" ]; then
        kill "$daemon_pid" 2>/dev/null
        wait "$daemon_pid" 2>/dev/null
    fi
    rm -rf "$keyring_home"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export HOME="$keyring_home"
export XDG_DATA_HOME="$keyring_home/share"
export XDG_CONFIG_HOME="$keyring_home/config"
export XDG_CACHE_HOME="$keyring_home/cache"
export XDG_RUNTIME_DIR="$keyring_home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

bus_call() {
    gdbus call --session "$@" 2>/dev/null
}
service_on_bus() {
    bus_call -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
        org.freedesktop.secrets | grep -q true
}

# The daemon stays in the foreground as our child, so that it is the one
# owning the name (not one the bus would start on demand, outside this
# home, which would have to prompt for a password).
printf 'test' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$keyring_home/daemon.log" 2>&1 &
daemon_pid=$!

unavailable=
if ! command -v gdbus >/dev/null 2>&1; then
    unavailable="gdbus is not installed"
else
    # Wait for the daemon to take its name on the bus (it may be slow on a
    # loaded machine); give up only when it has exited or after 60 s.
    tries=0
    until service_on_bus; do
        if ! kill -0 "$daemon_pid" 2>/dev/null; then
            unavailable="gnome-keyring-daemon exited: $(tr '\n' ' ' <"$keyring_home/daemon.log")"
            break
        fi
        tries=$((tries + 1))
        if [ "$tries" -ge 600 ]; then
            unavailable="gnome-keyring-daemon did not serve the Secret Service within 60 s"
            break
        fi
        sleep 0.1
    done
fi

if [ -n "$unavailable" ]; then
    export MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE="$unavailable"
else
    collection=/org/freedesktop/secrets/collection/login
    if ! bus_call -d org.freedesktop.secrets -o /org/freedesktop/secrets \
        -m org.freedesktop.Secret.Service.ReadAlias default | grep -q "'$collection'"; then
        bus_call -d org.freedesktop.secrets -o /org/freedesktop/secrets \
            -m org.freedesktop.Secret.Service.SetAlias default "$collection" >/dev/null
    fi
    locked=$(bus_call -d org.freedesktop.secrets -o "$collection" \
        -m org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked)
    if [ "$locked" != "(<false>,)" ]; then
        echo "the keyring's default collection is not unlocked (Locked: $locked)" >&2
        exit 1
    fi
    export MORLAN_TEST_SECRET_SERVICE=1
fi
"$@"
exit $?
