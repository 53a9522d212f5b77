#!/usr/bin/env bash
# Builds ide and, without arguments, builds a copy of the example project (in build/example,
# so the kit's own copy stays as it is) headless with the real SDCC toolkit, printing the
# report that ide appended, then opens the project in the program when a display is there.
# With arguments, runs ide with them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${JOBS:-$(nproc)}" --target ide
if [ $# -gt 0 ]; then
  exec build/bin/ide "$@"
fi
report="build/blinky-report.txt"
rm -f "$report"
mkdir -p build/example
[ -d build/example/blinky ] || cp -r kit/examples/blinky build/example/blinky
status=0
build/bin/ide build/example/blinky/blinky.prj /cmd=BUILD "/out=$report" || status=$?
cat "$report"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/bin/ide build/example/blinky/blinky.prj || true
fi
exit "$status"
