#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang and AddressSanitizer into
# build/fuzz and runs each for SECONDS (default 60) from its seed corpus in
# tests/data/fuzz/<target>/. The corpus a run grows stays in build/fuzz/corpus;
# a crashing input lands in build/fuzz/artifacts/<target>/ and belongs, once
# fixed, among the ordinary tests.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: every target)
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift

# clang and its sanitizer and libFuzzer runtimes; not needed for the ordinary build.
missing=""
for p in clang libclang-rt-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    as_root=""; [ "$(id -u)" -ne 0 ] && as_root=sudo
    $as_root apt-get update
    # shellcheck disable=SC2086
    $as_root apt-get install -y $missing
fi

targets="$*"
if [ -z "$targets" ]; then
    targets=$(sed -n 's/^tallymere_add_fuzz_target(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTALLYMERE_SANITIZE=ON -DTALLYMERE_FUZZ=ON -DTALLYMERE_BUILD_TESTS=OFF -DTALLYMERE_BUILD_BENCH=OFF >/dev/null
for target in $targets; do
    cmake --build "$build" --target "fuzz_$target"
done

status=0
for target in $targets; do
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    echo "== fuzz_$target for $seconds s"
    ASAN_OPTIONS=detect_leaks=0 "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
        "$build/corpus/$target" "tests/data/fuzz/$target" || status=1
done
exit $status
