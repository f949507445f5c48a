#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
jobs=$(nproc)

start=$(date +%s)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
echo "build took $(( $(date +%s) - start )) s on $jobs cores"

# clang-tidy's coroutine checks (.clang-tidy) over the coroutines of src/:
# a finding fails the run. Files found clean before are not checked again.
/usr/bin/python3 scripts/tidy_coroutines.py build/ci -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# The tests spend about half their time waiting on timers and the local
# service, so twice as many run at once as there are cores.
# ctest's summary stays the last thing printed.
exec ctest --preset ci -j "$(( jobs * 2 ))"
