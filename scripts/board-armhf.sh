#!/usr/bin/env bash
# Cross-builds Plinto and tamsel for the armhf board into build-armhf/ and runs the programs'
# tests once more against those very binaries under qemu-user, so what ships is what was
# tested. The test program itself is the host build's board tests (build/, the tree
# scripts/test.sh builds, so nothing is built twice).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-armhf -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/armhf-toolchain.cmake" \
  -DTESSALY_BOARD_ONLY=ON -DTESSALY_TESTS=OFF
cmake --build build-armhf -j "$jobs"

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target board_tests

# Only the tests that start the programs: the module's own tests ran in the host suites.
TESSALY_BOARD_BIN="$PWD/build-armhf/bin" \
TESSALY_BOARD_LAUNCHER="qemu-arm -L /usr/arm-linux-gnueabihf" \
  build/tests/board_tests --gtest_filter='Plinto.*:Tamsel.*'
