#!/bin/sh
# Makes the built-in CEFR level lists (A1 to C2) from the two vocabulary
# profiles in to_include/lists/cefr_sources, with the word families that
# tallymere-cli families gives them from the installed WordNet 3.0
# (Debian: wordnet-base). The test cefr_lists checks that the committed lists
# are what this gives.
#
#   scripts/make-cefr-lists.sh [TALLYMERE_CLI]
set -eu
cd "$(dirname "$0")/.."
cli=${1:-build/release/bin/tallymere-cli}
sources=to_include/lists/cefr_sources
exec "$cli" families --out to_include/lists/ref_lists/cefrj_1.5_and_octanove_1.0 \
    "$sources/cefrj-vocabulary-profile-1.5.csv" "$sources/octanove-vocabulary-profile-c1c2-1.0.csv"
