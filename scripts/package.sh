#!/bin/sh
# Builds the Debian package of Tallymere: installs what is missing, builds
# optimised without tests and benchmarks (into build/package, or the folder
# given) and lets CPack write tallymere_<version>_<arch>.deb into that folder.
# Install it with: apt-get install ./build/package/tallymere_*.deb
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/package}
./scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTALLYMERE_SANITIZE=OFF -DTALLYMERE_BUILD_TESTS=OFF -DTALLYMERE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tallymere_*.deb
