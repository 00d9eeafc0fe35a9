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
#  3. the engine is installed for hosts: its headers, the shared library
#     (SONAME libkelvor.so.1, exporting nothing outside the Kelvor namespace)
#     and the static one, the CMake package, kelvor.pc and the reference
#     documentation; the example host (examples/host) builds against the
#     prefix with CMake, with pkg-config and a plain compiler line, and
#     statically, and each prints the expected results;
#  4. cpack builds the three Debian packages (matrixapp, libkelvor1,
#     libkelvor-dev), which declare their dependencies, hold the same files
#     under /usr and draw neither an error nor a warning from lintian.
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
# The engine's files, by package, in the build's library folder
# (lib/x86_64-linux-gnu).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
runtime=("$libdir/libkelvor.so.1.0.0" share/doc/libkelvor1/copyright share/doc/libkelvor1/changelog.gz)
development=(
  "$libdir/libkelvor.a"
  "$libdir/cmake/Kelvor/KelvorConfig.cmake"
  "$libdir/cmake/Kelvor/KelvorConfigVersion.cmake"
  "$libdir/cmake/Kelvor/KelvorTargets.cmake"
  "$libdir/pkgconfig/kelvor.pc"
  share/doc/libkelvor-dev/html/index.html
  share/doc-base/libkelvor-dev.kelvor-reference
  share/doc/libkelvor-dev/copyright
  share/doc/libkelvor-dev/changelog.gz
)
for header in engine/*.h; do development+=("include/kelvor/$(basename "$header")"); done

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
for f in "${installed[@]}" "${runtime[@]}" "${development[@]}"; do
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
# Its settings go to a folder of the check's own, never the user's.
(cd "$path" && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" "${command[@]}") \
  > "$work/run.log" 2>&1 &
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

# 3. The engine for hosts: the shared library's name and exports, then the
#    example host built against the prefix in each way a host may build.
library=$prefix/$libdir/libkelvor.so.1.0.0
[ "$(readlink "$prefix/$libdir/libkelvor.so.1")" = libkelvor.so.1.0.0 ] || fail "libkelvor.so.1 does not name the library"
[ "$(readlink "$prefix/$libdir/libkelvor.so")" = libkelvor.so.1 ] || fail "libkelvor.so does not name libkelvor.so.1"
[ "$(objdump -p "$library" | awk '$1 == "SONAME" { print $2 }')" = libkelvor.so.1 ] || fail "the SONAME is not libkelvor.so.1"
[ "$(stat -c %a "$library")" = 644 ] || fail "the shared library is not mode 644"
check_exports() {
  local exports strays
  exports=$(nm --dynamic --defined-only --demangle "$1" | cut -d' ' -f3-)
  grep -qx 'Kelvor::TKelvor::ExecProcedure(Kelvor::TMatrixProcedure)' <<< "$exports" ||
    fail "$1 does not export the entry points"
  strays=$(grep -Ev '^((typeinfo|typeinfo name|vtable) for )?Kelvor::' <<< "$exports" || true)
  [ -z "$strays" ] || { echo "$strays"; fail "$1 exports symbols outside the Kelvor namespace"; }
  echo "check-install: $(basename "$1") exports $(echo "$exports" | wc -l) symbols, all in the Kelvor namespace"
}
check_exports "$library"

# The example's results: the determinant, then the inverse row by row.
check_host() {
  local output
  output=$("$@") || fail "$* failed"
  [ "$(tr -s ' ' <<< "$output")" = "$(printf 'determinant = 4\ninverse =\n 0.75 0.5 0.25\n 0.5 1 0.5\n 0.25 0.5 0.75')" ] ||
    { echo "$output"; fail "$* printed wrong results"; }
}
cmake -S examples/host -B "$work/host-cmake" -DCMAKE_PREFIX_PATH="$prefix" > "$work/host.log" 2>&1 &&
  cmake --build "$work/host-cmake" >> "$work/host.log" 2>&1 || { cat "$work/host.log"; fail "the example does not build with CMake"; }
check_host "$work/host-cmake/host"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --modversion kelvor)" = 1.0.0 ] || fail "pkg-config does not find kelvor 1.0.0"
# shellcheck disable=SC2046 # the flags are separate words
g++ -std=c++20 -o "$work/host-pc" examples/host/main.cpp $(pkg-config --cflags --libs kelvor) ||
  fail "the example does not build with pkg-config"
# A plain compiler line leaves finding the shared library to the loader.
check_host env LD_LIBRARY_PATH="$prefix/$libdir" "$work/host-pc"
# shellcheck disable=SC2046
g++ -std=c++20 -o "$work/host-static" examples/host/main.cpp $(pkg-config --cflags kelvor) "$prefix/$libdir/libkelvor.a" ||
  fail "the example does not build with the static library"
check_host "$work/host-static"
echo "check-install: the example host builds with CMake, with pkg-config and statically, and prints its results"

# 4. The Debian packages.
(cd "$build" && cpack -G DEB -B "$work/deb") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/matrixapp_*.deb)
runtime_deb=$(ls "$work"/deb/libkelvor1_*.deb)
dev_deb=$(ls "$work"/deb/libkelvor-dev_*.deb)
# The value of a control field of package $1.
field() { dpkg-deb -f "$1" "$2"; }
# Fails unless package $1 depends on each of the others.
check_depends() {
  local depends lib
  depends=$(field "$1" Depends)
  shift
  for lib in "$@"; do
    [[ ",$depends," == *", $lib "* || ",$depends," == *",$lib "* || ",$depends," == *", $lib,"* || ",$depends," == *",$lib,"* ]] ||
      fail "the package does not depend on $lib (Depends: $depends)"
  done
}
# Fails unless package $1 holds each of the files under /usr.
check_contents() {
  local contents f
  contents=$(dpkg-deb -c "$1")
  shift
  for f in "$@"; do
    grep -q " \./usr/$f\( -> .*\)\?\$" <<< "$contents" || fail "the package lacks /usr/$f"
  done
}
for package in "$deb" "$runtime_deb" "$dev_deb"; do
  echo "  $(field "$package" Package) $(field "$package" Version) $(field "$package" Architecture): $(field "$package" Depends)"
done
check_depends "$deb" libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 "libkelvor1 (= 1.0)"
check_contents "$deb" "${installed[@]}"
check_depends "$runtime_deb" libc6 libstdc++6
check_contents "$runtime_deb" "${runtime[@]}" "$libdir/libkelvor.so.1"
check_depends "$dev_deb" "libkelvor1 (= 1.0)"
check_contents "$dev_deb" "${development[@]}" "$libdir/libkelvor.so"
# The runtime package tells dpkg-shlibdeps what a host's package depends on,
# and has ldconfig run by trigger.
control=$work/runtime-control
dpkg-deb -e "$runtime_deb" "$control"
grep -qx 'libkelvor 1 libkelvor1 (>= 1.0)' "$control/shlibs" || fail "wrong shlibs file: $(cat "$control/shlibs")"
grep -q '^libkelvor.so.1 libkelvor1 #MINVER#$' "$control/symbols" &&
  grep -q '^ _ZN6Kelvor7TKelvor13ExecProcedureENS_16TMatrixProcedureE@Base 1.0$' "$control/symbols" ||
  fail "the symbols file does not list the library's exports"
grep -qx 'activate-noawait ldconfig' "$control/triggers" || fail "the runtime package does not trigger ldconfig"
dpkg-deb -x "$runtime_deb" "$work/runtime"
check_exports "$work/runtime/usr/$libdir/libkelvor.so.1.0.0"
dpkg-deb -x "$dev_deb" "$work/dev"
grep -qx 'prefix=/usr' "$work/dev/usr/$libdir/pkgconfig/kelvor.pc" || fail "the packaged kelvor.pc is not for /usr"
grep -qx 'Index: /usr/share/doc/libkelvor-dev/html/index.html' "$work/dev/usr/share/doc-base/libkelvor-dev.kelvor-reference" ||
  fail "the packaged doc-base entry does not name the documentation under /usr"
dpkg-deb -x "$deb" "$work/unpacked"
packaged=$work/unpacked/usr/share/applications/$id.desktop
[ "$(entry "$packaged" Exec)" = /usr/bin/matrixapp ] || fail "the package's desktop entry does not start /usr/bin/matrixapp"
[ "$(entry "$packaged" Path)" = /usr/share/matrixapp ] || fail "the package's desktop entry does not start in /usr/share/matrixapp"
check_icons "$work/unpacked/usr"
check_manual "$work/unpacked/usr/share/man/man1/matrixapp.1.gz"
grep -q '^License: Expat' "$work/unpacked/usr/share/doc/matrixapp/copyright" || fail "the copyright file names no licence"
# Each package's maintainer, section and priority.
for package in "$deb:math" "$runtime_deb:libs" "$dev_deb:libdevel"; do
  [[ "$(field "${package%:*}" Maintainer)" == "The matrixapp developers <"* ]] || fail "wrong Maintainer field"
  [ "$(field "${package%:*}" Section)" = "${package##*:}" ] && [ "$(field "${package%:*}" Priority)" = optional ] ||
    fail "$(basename "${package%:*}") lacks its section or priority"
done
echo "check-install: the three packages declare their dependencies and hold the installed files"

# Lintian, showing its informational and pedantic tags too; an error or a
# warning, or lintian failing to run, fails the check.
lintian --fail-on error,warning --display-info --pedantic "$deb" "$runtime_deb" "$dev_deb" > "$work/lintian.log" 2>&1 &&
  status=0 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/  /' || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "check-install: lintian reports neither an error nor a warning on the three packages"
