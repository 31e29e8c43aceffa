#!/usr/bin/env bash
# Runs scripts/slurm/tallymere-stats.sh on a Slurm cluster of one node started
# here for the test (munged, slurmctld and slurmd on localhost, configured in a
# temporary folder), over a generated corpus of 200 texts in 4 shards, and
# compares the merged tables with those of one run over the corpus. Exits with
# 77 (skipped, with the reason) where Slurm or munge is not installed or the
# daemons cannot start; every daemon started is stopped at the end.
#
#   test_slurm_stats.sh TALLYMERE_CLI SCRIPT
set -euo pipefail

cli=$(realpath "$1")
script=$(realpath "$2")
skip() {
    echo "SKIP: $1"
    exit 77
}
fail() {
    echo "FAIL: $1" >&2
    for log in "$work"/*.log "$work"/out/logs/*.out; do
        [ -f "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

for tool in munged slurmctld slurmd sbatch squeue scontrol sinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (Debian: apt-get install slurm-wlm munge)"
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A port nobody listens on.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits (bounded) until the command succeeds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 2))); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

mkdir -m 700 -p "$work/munge" "$work/state" "$work/spool"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
munged --force --foreground --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket" \
    --pid-file="$work/munge/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munge/munged.seed" \
    >"$work/munged.out" 2>&1 &
pids+=($!)
wait_for 20 test -S "$work/munge/munge.socket" || skip "munged could not start: $(tail -n 3 "$work/munged.log" "$work/munged.out" 2>/dev/null | tr '\n' ' ')"

cpus=$(nproc)
memory=$(awk '/^MemTotal:/ { print int($2 / 1024 * 0.9) }' /proc/meminfo)
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=tallymere-test
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=$(id -un)
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SwitchType=switch/none
MpiDefault=none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
MailProg=/bin/true
ReturnToService=2
MinJobAge=600
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF

slurmctld -D -i -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" >"$work/slurmd.out" 2>&1 &
pids+=($!)
node_idle() { [ "$(sinfo -h -N -n localhost -o %t 2>/dev/null)" = idle ]; }
wait_for 60 node_idle || skip "slurmctld and slurmd could not start a node: $(tail -n 3 "$work/slurmctld.log" "$work/slurmd.log" "$work/slurmctld.out" "$work/slurmd.out" 2>/dev/null | tr '\n' ' ')"

# 200 texts of words in and out of the lists; one empty.
mkdir -p "$work/texts"
python3 - "$work/texts" <<'PY'
import random, sys
words = "the The dog dogs went go goes is was be cat Cats zebra quokka walrus ran a an".split()
rng = random.Random(37)
for i in range(1, 201):
    text = "" if i == 50 else " ".join(rng.choice(words) for _ in range(rng.randint(5, 400)))
    with open(f"{sys.argv[1]}/text {i}.txt", "w", encoding="utf-8") as f:
        f.write(text + "\n")
PY
printf 'go\tgoes\twent\nthe\nbe\tis\twas\n' >"$work/first.txt"
printf 'dog\tdogs\ncat\tcats\n' >"$work/second.txt"
find "$work/texts" -name '*.txt' -print0 >"$work/corpus.list"

submitted=$(cd "$work" && TALLYMERE_CLI="$cli" "$script" corpus.list out 4 --list first.txt --list second.txt) \
    || fail "the script failed: $submitted"
echo "$submitted"
jobs=$(sed -n 's/^Follow them: *squeue -j \([0-9,]*\)$/\1/p' <<<"$submitted")
[ -n "$jobs" ] || fail "the script named no jobs"
merge_job=${jobs##*,}

queued() { [ -n "$(squeue -h -j "$jobs" 2>/dev/null)" ]; }
done_waiting() { ! queued; }
wait_for 600 done_waiting || fail "the jobs did not end within 10 minutes"
state=$(scontrol show job -o "$merge_job" | sed -n 's/.*JobState=\([A-Z_]*\).*ExitCode=\([0-9:]*\).*/\1 \2/p')
[ "$state" = "COMPLETED 0:0" ] || fail "the merge job ended as '$state'"

"$cli" stats --list "$work/first.txt" --list "$work/second.txt" --out "$work/one" --xlsx "$work/one.xlsx" \
    "$work"/texts/*.txt 2>"$work/one.err" || fail "the run on one machine failed: $(cat "$work/one.err")"
for table in stats_input_files stats_level_lists stats_coverage stats_range stats_types stats_headwords; do
    cmp "$work/one/$table.tsv" "$work/out/tables/$table.tsv" || fail "$table differs from one run's"
done
# Every part of the workbooks, but for the time each was written.
workbook_parts() {
    python3 - "$1" <<'PY'
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for name in z.namelist():
    data = re.sub(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", b"TIME", z.read(name))
    sys.stdout.buffer.write(name.encode() + b"\n" + data + b"\n")
PY
}
cmp <(workbook_parts "$work/one.xlsx") <(workbook_parts "$work/out/tables.xlsx") \
    || fail "the workbook differs from one run's"
[ "$(wc -l <"$work/one/stats_input_files.tsv")" -ge 200 ] || fail "not every text was counted"
echo "PASS: 200 texts in 4 shards on Slurm give the tables of one run"
