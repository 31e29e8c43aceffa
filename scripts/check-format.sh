#!/bin/sh
# Checks that every tracked C++ file is formatted as .clang-format says.
# Prints the misformatted files and fails when there is any; fix them with
#   clang-format -i FILE...
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# The tracked files; outside a git checkout, every C++ file of the tree but
# the build folders.
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.cpp' '*.h'
    else
        find . -path ./build -prune -o -path './build-*' -prune -o -path ./.git -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}
status=0
report=$(sources | xargs -0 -r clang-format --dry-run -Werror 2>&1) || status=$?
[ "$status" -eq 0 ] && exit 0
bad=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$bad" ]; then
    printf '%s\n' "$report" >&2
    echo "check-format: clang-format failed (status $status)" >&2
    exit 1
fi
echo "check-format: these files are not formatted as .clang-format says (run clang-format -i on them):" >&2
printf '%s\n' "$bad" >&2
exit 1
