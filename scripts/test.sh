#!/bin/sh
# Installs what is missing, checks the formatting of the C++ sources, builds
# Tallymere with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# counted as errors, and runs every test through CTest.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLYMERE_SANITIZE=ON -DTALLYMERE_WERROR=ON >/dev/null
cmake --build build/sanitize
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$(nproc)"
