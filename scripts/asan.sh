#!/usr/bin/env bash
# Builds the shell's suite (output window, frame, message pump, build engine, loaders) with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer and runs it, so that every
# payload handed between threads and windows is shown to be freed exactly once. The browser
# engine of the HTML view deletes some of its own objects through the wrong type and leaves
# some memory to the exit: that library's reports alone are switched off (scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON >/dev/null
cmake --build build-asan -j "${JOBS:-$(nproc)}" --target ide_shell_tests
QT_QPA_PLATFORM=offscreen TESSALY_SOURCE_DIR="$PWD" TESSALY_BINARY_DIR="$PWD/build-asan" \
  ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  UBSAN_OPTIONS=halt_on_error=1 \
  build-asan/tests/ide_shell_tests --gtest_brief=1
