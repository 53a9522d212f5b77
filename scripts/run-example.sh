#!/usr/bin/env bash
# Builds ide and runs it on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target ide
exec build/bin/ide "$@"
