#!/bin/sh
# Installs what is missing, builds Tallymere and starts the desktop application.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYMERE_BUILD_TESTS=OFF -DTALLYMERE_BUILD_BENCH=OFF >/dev/null
# The window runs the workbook writer for its workbook exports: build it too.
cmake --build build/release --target tallymere tallymere-cli tallymere-xlsx
exec ./build/release/bin/tallymere "$@"
