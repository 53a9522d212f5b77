#!/usr/bin/env bash
# Two areas built alone, as a developer working on one area builds it (TESSALY_AREAS): the
# platform layer and the board programs with their tests, in a build folder of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-areas -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_AREAS="platform;board"
cmake --build build-areas -j "${JOBS:-$(nproc)}"
