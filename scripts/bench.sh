#!/bin/sh
# Builds Tallymere optimised (build/release) and runs the benchmarks. Each
# benchmark prints its figures beside a baseline measured in the same run.
# Arguments go to every benchmark (for example a token count).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
for bench in build/release/bench/*/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
