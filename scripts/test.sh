#!/usr/bin/env bash
# Builds everything and runs every test: the host suites under CTest, the board programs'
# tests once more on their armhf build under qemu-user, the shell's suite under the
# sanitizers, and each fuzz target for a short, bounded time. Run scripts/setup.sh first on
# a new machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# Two areas alone, in a build folder of their own.
bash scripts/areas.sh

# The shell's suite again under the sanitizers.
bash scripts/asan.sh

# The board programs as they ship: cross-built for armhf and tested under qemu-user.
if [ -f cmake/armhf-toolchain.cmake ] && command -v arm-linux-gnueabihf-gcc >/dev/null && command -v qemu-arm >/dev/null; then
  bash scripts/board-armhf.sh
fi

# Fuzz targets, when clang with libFuzzer is here.
if command -v clang++ >/dev/null; then
  bash scripts/fuzz.sh
fi
