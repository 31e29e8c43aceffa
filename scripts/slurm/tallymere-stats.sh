#!/usr/bin/env bash
# Profiles a corpus on a Slurm cluster: the statistics of N shards as one job
# array, then their merge into the six tables as a job that waits for all of
# them (afterok). Slurm does the queuing, placement and retries: its own
# sbatch settings apply (SBATCH_PARTITION, SBATCH_ACCOUNT, SBATCH_TIMELIMIT, ...).
#
#   tallymere-stats.sh CORPUS_LIST OUT_DIR N [OPTION]...
#
# CORPUS_LIST holds the texts' paths, one a line (or separated by NUL bytes,
# as find -print0 writes them). The OPTIONs (--list, --settings, ...) go to
# every shard; the merge takes them from the partials. The tables land in
# OUT_DIR/tables/ and OUT_DIR/tables.xlsx, the partials in OUT_DIR/partials/,
# the jobs' output in OUT_DIR/logs/. TALLYMERE_CLI names the program when it
# is not tallymere-cli on the PATH of the nodes.
set -euo pipefail

program=$(basename "$0")
cli=${TALLYMERE_CLI:-tallymere-cli}

die() {
    printf '%s: %s\n' "$program" "$1" >&2
    exit "${2:-1}"
}

# The texts of the list, into the array texts.
read_corpus() {
    local list=$1
    if [ "$(tr -dc '\000' <"$list" | wc -c)" -gt 0 ]; then
        mapfile -d '' -t texts <"$list"
    else
        mapfile -t texts <"$list"
    fi
    local kept=()
    local text
    for text in "${texts[@]}"; do
        [ -n "$text" ] && kept+=("$text")
    done
    texts=("${kept[@]}")
}

# Inside a job: "--task shard" or "--task merge", then the submission's arguments.
if [ "${1-}" = "--task" ]; then
    task=$2 corpus=$3 out=$4 shards=$5
    shift 5
    if [ "$task" = shard ]; then
        k=${SLURM_ARRAY_TASK_ID:?not run as a task of a job array}
        read_corpus "$corpus"
        exec "$cli" stats --shard "$k/$shards" --partial "$out/partials/part-$k.tlypartial" "$@" -- "${texts[@]}"
    fi
    partials=()
    for ((k = 1; k <= shards; ++k)); do
        partials+=("$out/partials/part-$k.tlypartial")
    done
    exec "$cli" stats --out "$out/tables" --xlsx "$out/tables.xlsx" --merge "${partials[@]}"
fi

if [ $# -lt 3 ] || [ "${1-}" = "-h" ] || [ "${1-}" = "--help" ]; then
    sed -n '2,/^set -euo/p' "$0" | sed -e '/^set -euo/d' -e 's/^# \{0,1\}//' >&2
    exit 2
fi
corpus=$1 out=$2 shards=$3
shift 3
case $shards in
'' | *[!0-9]* | 0*) die "N must be a whole number from 1 to 10000, not '$shards'" 2 ;;
esac
[ "$shards" -le 10000 ] || die "N must be a whole number from 1 to 10000, not '$shards'" 2
[ -f "$corpus" ] && [ -r "$corpus" ] || die "cannot read the corpus list '$corpus'"
command -v sbatch >/dev/null || die "sbatch was not found: this is not a Slurm login node"

read_corpus "$corpus"
[ ${#texts[@]} -gt 0 ] || die "the corpus list '$corpus' names no text"
mkdir -p "$out/partials" "$out/logs" || die "cannot create the folder '$out'"
corpus=$(realpath "$corpus")
out=$(realpath "$out")
self=$(realpath "$0")

# sbatch --parsable gives "ID" or "ID;CLUSTER".
shard_job=$(sbatch --parsable --array="1-$shards" --job-name=tallymere-shards \
    --output="$out/logs/shard-%a.out" "$self" --task shard "$corpus" "$out" "$shards" "$@")
shard_job=${shard_job%%;*}
merge_job=$(sbatch --parsable --dependency="afterok:$shard_job" --kill-on-invalid-dep=yes \
    --job-name=tallymere-merge --output="$out/logs/merge.out" "$self" --task merge "$corpus" "$out" "$shards")
merge_job=${merge_job%%;*}

cat <<REPORT
Submitted ${#texts[@]} texts in $shards shards: job array $shard_job, and the merge as job $merge_job.
Follow them:    squeue -j $shard_job,$merge_job
Once they end:  sacct -j $shard_job,$merge_job --format=JobID,JobName,State,ExitCode,Elapsed,MaxRSS
The tables:     $out/tables/ and $out/tables.xlsx (the jobs' output in $out/logs/)
REPORT
