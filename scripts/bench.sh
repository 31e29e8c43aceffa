#!/bin/sh
# Builds Tallymere optimised with the benchmarks (in build/bench, a build of
# its own) and runs them. Each benchmark prints its figures beside a baseline
# measured in the same run.
#
#   ./scripts/bench.sh                    every benchmark with its default sizes
#   ./scripts/bench.sh NAME [ARGS...]     one benchmark with its own arguments
#
# NAME and ARGS:
#   profiling     [--set-wise] [TOKENS...]           (default: 100000 1000000)
#   statistics    [FILES [TOKENS_PER_FILE]]          (default: 100 100000)
#                 --many [TOKENS_PER_TEXT [TEXTS...]] (default: 250 1000 10000)
#                 --store FILE                       (the builders on a kept store)
#                 --scale [TOKENS [TEXTS]]           (default: 100000000 4000; 1 and 2 jobs)
#   fileprofiler  [TOKENS]                           (default: 200000)
#   easier        [--wordnet FOLDER] [LOOKUPS]       (default: /usr/share/wordnet 200000)
#   server        [--seconds N] [--clients N] [--words N] (default: 60 32 2000)
set -eu
cd "$(dirname "$0")/.."

benchmarks="profiling statistics fileprofiler easier server"
if [ $# -gt 0 ]; then
    case " $benchmarks " in
    *" $1 "*) ;;
    *)
        echo "bench.sh: unknown benchmark '$1' (one of: $benchmarks)" >&2
        exit 2
        ;;
    esac
fi

./scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALLYMERE_BUILD_BENCH=ON -DTALLYMERE_BUILD_TESTS=OFF -DTALLYMERE_SANITIZE=OFF >/dev/null
if [ $# -gt 0 ]; then
    targets="bench_$1"
else
    targets=$(printf 'bench_%s ' $benchmarks)
fi
# shellcheck disable=SC2086
cmake --build build/bench --target $targets

# The file profiler benchmark drives a window; without a display it runs offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

if [ $# -gt 0 ]; then
    name=$1
    shift
    echo "== bench_$name"
    exec "./build/bench/bin/bench_$name" "$@"
fi
for name in $benchmarks; do
    echo "== bench_$name"
    "./build/bench/bin/bench_$name"
done
