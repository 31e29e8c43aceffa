#!/bin/bash
# Runs two builds of tallymere-cli on the same texts and options and compares
# everything they write: the output files byte for byte, standard output,
# standard error and the exit status. Workbooks are compared part by part,
# leaving out docProps/core.xml, which holds the time of writing.
#
# A store left by --store is compared by its content (every table's rows, as
# an SQL dump, with the folder of the built-in lists left out), not by its
# bytes, which count the writes made.
#
# Besides the texts of CORPUS_DIR, the statistics are compared on a corpus of
# many short texts that scripts/generate-many-texts.py writes (MANY_TEXTS of
# them, default 300; 0 leaves it out).
#
# Usage: scripts/compare-cli-outputs.sh OLD_CLI NEW_CLI CORPUS_DIR
#   OLD_CLI, NEW_CLI  two tallymere-cli programs (each finds its own workbook writer)
#   CORPUS_DIR        a folder of .txt, .docx and .pdf texts (searched recursively)
# Exit status: 0 when every output is the same, 1 otherwise, 2 on a usage error.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 OLD_CLI NEW_CLI CORPUS_DIR" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
corpus=$(realpath "$3")
lists=$(realpath "$(dirname "$0")/../to_include/lists")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t texts < <(find "$corpus" -type f \( -name '*.txt' -o -name '*.docx' -o -name '*.pdf' \) | LC_ALL=C sort)

# Small lists of our own, so that the master list, the ignore list and case
# variants are exercised too.
printf 'be\tis\tare\twas\nhave\thas\thad\n' >"$work/master.txt"
printf 'The\nand\nHolmes\n' >"$work/ignore.txt"
printf 'the\tThe\tTHE\nof\nΟΔΟΣ\tοδος\n' >"$work/extra_list.txt"
ngsl="$lists/ref_lists/ngsl_1.01"

failures=0
cases=0

# run NAME ARGS...: runs both programs with the arguments, "@OUT@" standing for
# an output folder of each run's own, and compares what they left.
run() {
    name=$1
    shift
    cases=$((cases + 1))
    for side in old new; do
        dir="$work/$side/$name"
        mkdir -p "$dir/out"
        prog=$old
        [ "$side" = new ] && prog=$new
        args=()
        for a in "$@"; do
            args+=("${a//@OUT@/$dir/out}")
        done
        "$prog" "${args[@]}" >"$dir/stdout" 2>"$dir/stderr"
        echo $? >"$dir/status"
        # Paths of the run's own folder differ between the sides.
        sed -i "s|$dir/out|@OUT@|g" "$dir/stdout" "$dir/stderr"
        for book in "$dir"/out/*.xlsx; do
            [ -f "$book" ] || continue
            mkdir -p "$book.parts"
            (cd "$book.parts" && python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall()' "$book")
            rm -f "$book.parts/docProps/core.xml" "$book"
        done
        for store in "$dir"/out/*.db; do
            [ -f "$store" ] || continue
            python3 -c 'import sys, sqlite3; print("\n".join(sqlite3.connect(sys.argv[1]).iterdump()))' "$store" >"$store.sql"
            # Each program reads the built-in lists from its own resource folder.
            sed -i -E "s#'[^']*/(to_include|app_resources)/lists/#'@LISTS@/#g" "$store.sql"
            rm -f "$store"
        done
    done
    if ! diff -r "$work/old/$name" "$work/new/$name" >"$work/diff" 2>&1; then
        failures=$((failures + 1))
        echo "DIFFERS: $name"
        head -20 "$work/diff"
    fi
    rm -rf "$work/old/$name" "$work/new/$name"
}

i=0
for text in "${texts[@]}"; do
    i=$((i + 1))
    run "profile-default-$i" profile --out @OUT@ "$text"
    run "profile-list-case-$i" profile --highlight list --case-sensitive --out @OUT@ "$text"
    run "profile-w-$i" profile --token-definition '\w+' --list "$work/extra_list.txt" --list "$ngsl/1_ngsl_1st_1000.txt" --out @OUT@ "$text"
    run "profile-master-ignore-$i" profile --master-list "$work/master.txt" --ignore-list "$work/ignore.txt" \
        --ignore-word watson --out @OUT@ "$text"
done

run stats-default stats --out @OUT@ --xlsx @OUT@/all.xlsx "${texts[@]}"
run stats-options stats --case-sensitive --master-list "$work/master.txt" --ignore-list "$work/ignore.txt" \
    --list "$ngsl/1_ngsl_1st_1000.txt" --list "$ngsl/2_ngsl_2nd_1000.txt" --list "$work/extra_list.txt" --out @OUT@ "${texts[@]}"
run stats-stdout stats "${texts[@]}"
run stats-none stats

many_count=${MANY_TEXTS:-300}
if [ "$many_count" -gt 0 ]; then
    python3 "$(dirname "$0")/generate-many-texts.py" "$work/many" "$many_count" 120
    mapfile -t many < <(find "$work/many" -type f -name '*.txt' | LC_ALL=C sort)
    run stats-many stats --out @OUT@ --xlsx @OUT@/all.xlsx "${many[@]}"
    run stats-many-store stats --store @OUT@/store.db --out @OUT@ "${many[@]}"
    run stats-many-options stats --case-sensitive --master-list "$work/master.txt" --ignore-list "$work/ignore.txt" \
        --list "$ngsl/1_ngsl_1st_1000.txt" --list "$work/extra_list.txt" --xlsx @OUT@/all.xlsx "${many[@]}"
    run stats-many-stdout stats "${many[@]}"
fi
run validate-default validate
run validate-ngsl validate --list "$ngsl/1_ngsl_1st_1000.txt" --list "$ngsl/2_ngsl_2nd_1000.txt" \
    --list "$ngsl/3_ngsl_3rd_801.txt" --list "$ngsl/4_ngsl_supplementary.txt" --list "$work/extra_list.txt"
run validate-case validate --case-sensitive --list "$work/extra_list.txt" --list "$work/master.txt" --out @OUT@/v.tsv
run export-rows export-lists --format rows --ignore-list "$work/ignore.txt" --ignore-word zebra --out @OUT@
run export-trees export-lists --format trees --master-list "$work/master.txt" --out @OUT@
run export-case export-lists --format trees --case-sensitive --list "$work/extra_list.txt" --out @OUT@
run version --version

echo "$cases cases compared, $failures differ."
[ "$failures" -eq 0 ]
