#!/usr/bin/env bash
# The kit as a user gets it. Installs the build folder ($1) into a temporary prefix (DESTDIR),
# checks that every program and library the kit's hives name is there with the kit's data and
# that no program looks into the build tree for its libraries, makes the prefix read-only and
# runs the installed programs from it with a fresh home: ide builds a copy of blinky headless,
# d52 disassembles its HEX file, and the in-process tests ($2) open the kit's example (the
# user's copy opens and builds), debug it on the installed simulator library to main and
# download with the installed hexload. Nothing under the prefix may change. Last, `cpack -G
# DEB` makes the Debian package, whose file list must hold every installed file.
#
# Read-only: the files lose their write bits (the programs leave a kit alone whose write
# bits are off), and, where this machine lets us, everything runs in a mount namespace that
# binds the prefix read-only, which holds for root too. Either way, a listing of the prefix
# (type, mode, time, size and a hash of every file) is compared before and after.
set -euo pipefail
build=$(cd "$1" && pwd)
inprocess=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=/opt/tessaly-test
kit=$work/dest$prefix
DESTDIR=$work/dest cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "cmake --install"
}
cp "$build/install_manifest.txt" "$work/manifest.txt"

# Every library and program the hives name, beside the programs; the kit's data around them.
hive_values() { # file, value name: the texts of that value
  sed -n "s/^\"\{0,1\}$2\"\{0,1\}=\"\([^\"]*\)\".*/\1/p" "$1"
}
named=()
for lib in $(hive_values "$kit/registry/machine.reg" 'debuggerLib') $(hive_values "$kit/registry/machine.reg" 'debugMapLib') \
  $(hive_values "$kit/registry/machine.reg" 'loaderLib') $(hive_values "$kit/registry/classes.reg" '@' | grep -v '[ {]'); do
  named+=("bin/lib$lib.so")
done
for cmd in $(hive_values "$kit/registry/machine.reg" 'loaderCommandLine' | cut -d' ' -f1); do
  named+=("bin/$cmd")
done
[ ${#named[@]} -ge 5 ] || fail "the hives name too few components: ${named[*]}"
for f in "${named[@]}" bin/ide bin/Brevik bin/Plinto bin/tamsel bin/d52 bin/varsmap.xml "bin/templates/SDCC 8051" \
  "tables/SDCC 8051.tbl" help/help.htm examples/blinky/blinky.prj registry/machine.reg registry/classes.reg \
  share/applications/tessaly-ide.desktop share/mime/packages/tessaly-project.xml \
  share/icons/hicolor/scalable/apps/tessaly.svg share/applications/tessaly-brevik.desktop \
  share/icons/hicolor/scalable/apps/tessaly-brevik.svg panel/board-env.sh; do
  [ -e "$kit/$f" ] || fail "$f is not installed"
done
! find "$kit" -name '.git*' | grep . || fail "the repository's own files are installed"
grep -qx "Exec=$prefix/bin/ide %f" "$kit/share/applications/tessaly-ide.desktop" || fail "the desktop entry does not start $prefix/bin/ide"
grep -qx "Icon=tessaly" "$kit/share/applications/tessaly-ide.desktop" || fail "the desktop entry names no icon of the kit's"
grep -qx "Exec=$prefix/bin/Brevik %f" "$kit/share/applications/tessaly-brevik.desktop" || fail "Brevik's desktop entry does not start $prefix/bin/Brevik"
grep -qx "Icon=tessaly-brevik" "$kit/share/applications/tessaly-brevik.desktop" || fail "Brevik's desktop entry does not name its icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$kit/share/applications/tessaly-ide.desktop" "$kit/share/applications/tessaly-brevik.desktop" ||
    fail "a desktop entry is not valid"
fi
echo "installed: ${named[*]} and the kit's programs and data"

# The installed programs and libraries find their libraries without the build tree.
for f in "$kit"/bin/*; do
  [ -f "$f" ] && head -c4 "$f" | grep -q ELF || continue
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -F "$build"; then fail "$f looks into the build tree"; fi
  if ldd "$f" | grep 'not found'; then fail "$f misses a library"; fi
done

listing() {
  (cd "$kit" && find . -printf '%p %y %m %T@ %s\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
chmod -R a-w "$kit"
listing >"$work/before.txt"

if unshare -m true 2>/dev/null && unshare -m sh -c "mount --bind -o ro '$kit' '$kit'" 2>/dev/null; then
  echo "read-only: a read-only bind mount of the prefix, and the write bits off"
  bound=1
else
  echo "read-only: the write bits off (no read-only bind mount here); the listing comparison holds for root"
  bound=0
fi
# Runs a command as a new user of the installed kit: a fresh home, none of the tests' hive
# variables, the prefix bound read-only where that is possible.
as_user() {
  local command=(env -u TESSALY_MACHINE_HIVE -u TESSALY_USER_HIVE -u TESSALY_CLASSES_HIVE
    -u TESSALY_MACHINE_CLASSES_HIVE -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" "$@")
  if [ "$bound" = 1 ]; then
    unshare -m sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$kit" "${command[@]}"
  else
    "${command[@]}"
  fi
}
mkdir "$work/home"

# A copy of blinky built headless by the installed ide.
cp -r "$kit/examples/blinky" "$work/blinky"
chmod -R u+w "$work/blinky"
status=0
as_user "$kit/bin/ide" "$work/blinky/blinky.prj" /cmd=BUILD "/out=$work/report.txt" || status=$?
[ "$status" = 0 ] && grep -q "Building All: OK" "$work/report.txt" && [ -s "$work/blinky/blinky.hex" ] || {
  cat "$work/report.txt" 2>/dev/null
  fail "the installed ide did not build blinky (exit $status)"
}
echo "ide built a copy of blinky"

# The installed disassembler on the built program.
(cd "$work/blinky" && as_user "$kit/bin/d52" -hd blinky) || fail "the installed d52"
grep -qi "ljmp\|sjmp\|acall\|lcall" "$work/blinky/blinky.d52" || fail "d52 wrote no 8051 source"
echo "d52 disassembled it"

# ide in-process on the installed kit: the user's copy of the example, the installed simulator
# and debug-map libraries, the installed loader program.
as_user TESSALY_INSTALLED_ROOT="$kit" "$inprocess" || fail "the in-process tests on the installed kit"

listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "something under the installed prefix changed"
echo "nothing under the prefix changed"

# The Debian package from the same install rules.
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is missing, so the Debian package is not made"
  exit 0
fi
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack -G DEB"
}
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -c "$deb" >"$work/deb-list.txt"
sed -E 's/^([^ ]+ +){5}//; s/ -> .*$//; s|^\./|/|; s|/$||' "$work/deb-list.txt" >"$work/deb-files.txt"
while read -r file; do
  rel=${file#"$work/dest"}
  rel=${rel#"$prefix"}
  rel=${rel//\/.\//\/}
  case "$rel" in
    /share/*) want=/usr$rel ;;
    *) want=/opt/tessaly$rel ;;
  esac
  grep -qxF "$want" "$work/deb-files.txt" || fail "the package misses $want"
done <"$work/manifest.txt"
for program in ide Brevik Plinto tamsel d52 hexload; do
  grep -q "\./usr/bin/$program -> /opt/tessaly/bin/$program$" "$work/deb-list.txt" || fail "no /usr/bin/$program link"
done
! grep -E '^/opt/tessaly/share|mime\.cache|mimeinfo\.cache' "$work/deb-files.txt" || fail "the package holds caches or a misplaced share folder"
for doc in copyright changelog.gz; do
  grep -qxF "/usr/share/doc/tessaly/$doc" "$work/deb-files.txt" || fail "the package has no /usr/share/doc/tessaly/$doc"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tessaly/changelog.gz | gzip -dc | sed -n 1p |
  grep -q "^tessaly ($(dpkg-deb -f "$deb" Version)) " || fail "the changelog's latest entry is not the package's version"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in sdcc libqt6core6 libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin breeze-icon-theme; do
  [[ "$depends" == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
echo "the package $(basename "$deb") holds every installed file and depends on: $depends"
