#!/usr/bin/env bash
# Checks the installation of a built tree: check-install.sh [build dir]
#  1. cmake --install into a temporary prefix puts the program, its read-me,
#     the desktop entry, the icons at every size, the software-centre
#     metadata, the manual page, the licence and the changelog in place; the
#     desktop entry and the metadata pass their validators and the manual
#     page renders;
#  2. the installed program prints --help and --version and refuses other
#     arguments without a display, and, started the way the desktop entry
#     starts it (in the entry's Path, where Info finds KELVOR.TXT), runs
#     headless until it is closed;
#  3. cpack builds the Debian package, which declares its dependencies, holds
#     the same files under /usr and draws neither an error nor a warning from
#     lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

id=io.github.matrixapp.MatrixApp
sizes=(16 22 24 32 48 64 128 256)
installed=(
  bin/matrixapp
  share/matrixapp/KELVOR.TXT
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/matrixapp.1.gz
  share/doc/matrixapp/copyright
  share/doc/matrixapp/changelog.gz
)
for n in "${sizes[@]}"; do installed+=("share/icons/hicolor/${n}x$n/apps/$id.png"); done

# A PNG whose header says $2 x $2 pixels.
check_icon() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file"
  [ "$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')" = "$(printf '%08x%08x' "$2" "$2")" ] || fail "$1 is not $2 x $2"
}
check_icons() {
  for n in "${sizes[@]}"; do check_icon "$1/share/icons/hicolor/${n}x$n/apps/$id.png" "$n"; done
  grep -q '<svg' "$1/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not SVG"
}

# The manual page renders without a warning from the formatter.
check_manual() {
  local warnings
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >"$work/man.txt") || fail "man -l $1 failed"
  [ -z "$warnings" ] || { echo "$warnings"; fail "the manual page draws warnings"; }
  for part in NAME SYNOPSIS OPTIONS --help --version KELVOR.TXT MENUS; do
    grep -q -- "$part" "$work/man.txt" || fail "the manual page does not mention $part"
  done
}

# The value of a key of the desktop entry in file $1.
entry() { sed -n "s/^$2=//p" "$1"; }

# 1. Install into a temporary prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
for f in "${installed[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/matrixapp" ] || fail "bin/matrixapp is not executable"
check_icons "$prefix"
desktop=$prefix/share/applications/$id.desktop
validation=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$validation" ] ||
  { echo "$validation"; fail "the desktop entry is not valid"; }
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the software-centre metadata is not valid"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch the desktop entry"
check_manual "$prefix/share/man/man1/matrixapp.1.gz"
[ "$(entry "$desktop" Exec)" = "$prefix/bin/matrixapp" ] || fail "Exec does not start the installed program"
[ "$(entry "$desktop" Path)" = "$prefix/share/matrixapp" ] || fail "Path is not the data folder"
[ "$(entry "$desktop" Icon)" = "$id" ] || fail "Icon is not $id"
[ "$(entry "$desktop" Categories)" = "Education;Math;" ] || fail "wrong Categories"
echo "check-install: installed files in place"

# 2. The command line, with no display to open: --help and --version print
#    and end with 0, anything else ends with 2 and says why.
cli() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/matrixapp" "$@"; }
cli --version > "$work/out" 2> "$work/err" || fail "--version failed"
[ "$(cat "$work/out")" = "matrixapp 1.0" ] && [ ! -s "$work/err" ] || fail "--version printed: $(cat "$work/out" "$work/err")"
cli --help > "$work/out" 2> "$work/err" || fail "--help failed"
grep -q -- "--version" "$work/out" && [ ! -s "$work/err" ] || fail "--help printed: $(cat "$work/out" "$work/err")"
for bad in --bogus -x file.txt; do
  cli "$bad" > "$work/out" 2> "$work/err" && status=0 || status=$?
  [ "$status" -eq 2 ] && [ ! -s "$work/out" ] && grep -q "matrixapp --help" "$work/err" ||
    fail "$bad: status $status, printed: $(cat "$work/out" "$work/err")"
done
# The terminal mode runs without a display too: results on standard output,
# errors on standard error, status 1 after an error.
cli -e "A = [1 2; 3 4];" -e "det(A)" -e "B" > "$work/out" 2> "$work/err" && status=0 || status=$?
[ "$status" -eq 1 ] && [ "$(cat "$work/out")" = "ans = -2" ] && [ "$(cat "$work/err")" = "-e 3: Error: unknown name 'B'" ] ||
  fail "-e: status $status, printed: $(cat "$work/out" "$work/err")"
echo "check-install: --help, --version, a wrong argument and the terminal mode answered without a window"

#    Then start it as the desktop entry does, headless; it must still run
#    after a while and end when told to.
path=$(entry "$desktop" Path)
read -r -a command <<< "$(entry "$desktop" Exec)"
[ -f "$path/KELVOR.TXT" ] || fail "the read-me is not in the program's starting folder"
(cd "$path" && exec env QT_QPA_PLATFORM=offscreen "${command[@]}") > "$work/run.log" 2>&1 &
app_pid=$!
sleep 3
if ! kill -0 "$app_pid" 2>/dev/null; then
  cat "$work/run.log"
  wait "$app_pid" && status=0 || status=$?
  app_pid=""
  fail "the installed program ended by itself (status $status)"
fi
kill -TERM "$app_pid"
wait "$app_pid" && status=0 || status=$?
app_pid=""
[ "$status" -eq 143 ] || { cat "$work/run.log"; fail "the program did not end on SIGTERM as asked (status $status)"; }
echo "check-install: the installed program ran headless until it was closed"

# 3. The Debian package.
(cd "$build" && cpack -G DEB -B "$work/deb") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/matrixapp_*.deb)
info=$(dpkg-deb -I "$deb")
echo "$info" | sed -n 's/^ *\(Package\|Version\|Architecture\|Depends\):/  &/p'
depends=$(echo "$info" | sed -n 's/^ *Depends: //p')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
  [[ ",$depends" == *", $lib "* || ",$depends" == *",$lib "* || ",$depends" == *", $lib" ]] ||
    fail "the package does not depend on $lib (Depends: $depends)"
done
contents=$(dpkg-deb -c "$deb")
for f in "${installed[@]}"; do
  echo "$contents" | grep -q " \./usr/$f\$" || fail "the package lacks /usr/$f"
done
dpkg-deb -x "$deb" "$work/unpacked"
packaged=$work/unpacked/usr/share/applications/$id.desktop
[ "$(entry "$packaged" Exec)" = /usr/bin/matrixapp ] || fail "the package's desktop entry does not start /usr/bin/matrixapp"
[ "$(entry "$packaged" Path)" = /usr/share/matrixapp ] || fail "the package's desktop entry does not start in /usr/share/matrixapp"
check_icons "$work/unpacked/usr"
check_manual "$work/unpacked/usr/share/man/man1/matrixapp.1.gz"
grep -q '^License: Expat' "$work/unpacked/usr/share/doc/matrixapp/copyright" || fail "the copyright file names no licence"
echo "$info" | grep -q '^ *Maintainer: The matrixapp developers <' || fail "wrong Maintainer field"
echo "$info" | grep -q '^ *Section: math' && echo "$info" | grep -q '^ *Priority: optional' ||
  fail "the package lacks its section or priority"
echo "check-install: $(basename "$deb") declares its dependencies and holds the installed files"

# Lintian, showing its informational and pedantic tags too; an error or a
# warning, or lintian failing to run, fails the check.
lintian --fail-on error,warning --display-info --pedantic "$deb" > "$work/lintian.log" 2>&1 && status=0 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/  /' || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "check-install: lintian reports neither an error nor a warning"
