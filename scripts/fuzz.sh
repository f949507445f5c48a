#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, ASan+UBSan) into build/fuzz and runs
# each for the given number of seconds (default 600) from the seed corpus
# in fuzz/corpus/<target>; findings land in build/fuzz/findings/<target>.
#   scripts/fuzz.sh [seconds] [target...]     targets: archive csv
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("${@:-archive csv}")
[ $# -eq 0 ] && targets=(archive csv)
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)"; exit 1; }
CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j 2
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t
  findings=build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  echo "== $t for ${seconds}s"
  build/fuzz/${t}_fuzzer "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -max_len=262144 -timeout=20 -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | tail -25
done
