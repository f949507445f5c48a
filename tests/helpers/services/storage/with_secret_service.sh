#!/bin/sh
# Runs a command with an unlocked gnome-keyring serving the Secret Service on
# the current session bus (start it under dbus-run-session). The keyring
# lives in a temporary folder that is removed afterwards.
set -u
keyring_home=$(mktemp -d)
trap 'rm -rf "$keyring_home"' EXIT
export XDG_DATA_HOME="$keyring_home"
export XDG_RUNTIME_DIR="$keyring_home"
printf 'test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
export MORLAN_TEST_SECRET_SERVICE=1
"$@"
