#!/usr/bin/env bash
# Checks the installation of a built tree: check-install.sh [build dir]
#  1. cmake --install into a temporary prefix puts the program, its read-me,
#     the desktop entry and the icon in place;
#  2. the installed program, started the way the desktop entry starts it
#     (in the entry's Path, where Info finds KELVOR.TXT), runs headless until
#     it is closed;
#  3. cpack builds the Debian package, which declares its dependencies and
#     holds the same files under /usr.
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

installed=(
  bin/matrixapp
  share/matrixapp/KELVOR.TXT
  share/applications/matrixapp.desktop
  share/icons/hicolor/32x32/apps/matrixapp.png
)

# A PNG whose header says 32 x 32 pixels.
check_icon() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file"
  [ "$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')" = 0000002000000020 ] || fail "$1 is not 32 x 32"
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
check_icon "$prefix/share/icons/hicolor/32x32/apps/matrixapp.png"
desktop=$prefix/share/applications/matrixapp.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
[ "$(entry "$desktop" Exec)" = "$prefix/bin/matrixapp" ] || fail "Exec does not start the installed program"
[ "$(entry "$desktop" Path)" = "$prefix/share/matrixapp" ] || fail "Path is not the data folder"
[ "$(entry "$desktop" Icon)" = matrixapp ] || fail "Icon is not matrixapp"
[ "$(entry "$desktop" Categories)" = "Education;Math;" ] || fail "wrong Categories"
echo "check-install: installed files in place"

# 2. Start it as the desktop entry does, headless; it must still run after a
#    while and end when told to.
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
packaged=$work/unpacked/usr/share/applications/matrixapp.desktop
[ "$(entry "$packaged" Exec)" = /usr/bin/matrixapp ] || fail "the package's desktop entry does not start /usr/bin/matrixapp"
[ "$(entry "$packaged" Path)" = /usr/share/matrixapp ] || fail "the package's desktop entry does not start in /usr/share/matrixapp"
check_icon "$work/unpacked/usr/share/icons/hicolor/32x32/apps/matrixapp.png"
echo "check-install: $(basename "$deb") declares its dependencies and holds the installed files"
