#!/usr/bin/env bash
# Builds every suite with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer and
# runs them all under CTest: the platform layer, settings, the shell, the editor, the debugger
# and its simulator, Brevik and the board programs. Memory faults stop a test; leaks fail it
# when its process exits; every other report the runtime makes (a mismatched delete, a double
# free) goes to a log that is checked at the end.
#
# The browser engine behind the HTML view deletes some of its own objects through the wrong
# type and leaves memory to the exit (its own, and that of the font and device libraries it
# starts). Those reports alone are let pass, by the library their frames are in:
# scripts/lsan.supp for leaks, scripts/asan.supp for the runtime's other reports. The same
# faults in the project's own code still fail.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:log_path=$logs/asan:log_exe_name=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan:log_exe_name=1"
status=0
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 || status=1

# A report passes only when it is of a kind and in a library that scripts/asan.supp names:
# the kind is the report's first line, the library that of its first frame outside the
# sanitizer runtime.
for log in "$logs"/*; do
  [ -e "$log" ] || continue
  if ! awk -v supp="$PWD/scripts/asan.supp" '
    BEGIN { while ((getline line < supp) > 0) if (line !~ /^#/ && split(line, f, " ") == 2) allowed[f[1] " " f[2]] = 1 }
    function close_report() {
      if (kind == "") return
      ok = 0
      for (a in allowed) { split(a, f, " "); if (kind == f[1] && index(where, f[2]) > 0) ok = 1 }
      if (!ok) { bad = 1; printf "%s", text }
      kind = ""; where = ""; text = ""
    }
    /ERROR: (AddressSanitizer|LeakSanitizer):|runtime error:/ {
      close_report()
      kind = $0; sub(/.*Sanitizer: /, "", kind); sub(/ .*/, "", kind)
      if ($0 ~ /runtime error:/) kind = "undefined"
    }
    kind != "" { text = text $0 "\n" }
    kind != "" && where == "" && /^ +#[0-9]+ / && $0 !~ /lib(asan|ubsan|lsan)\.so|sanitizer_common|asan_/ { where = $0 }
    END { close_report(); exit bad }
  ' "$log"; then
    echo "asan: reports in $(basename "$log") above"
    status=1
  fi
done
exit "$status"
