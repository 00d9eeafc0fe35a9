#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing.
set -euo pipefail

PACKAGES=(
  g++ cmake make
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libflint-dev libgmp-dev python3
  qt6-base-dev libgl-dev fonts-dejavu-core
  poppler-utils
  clang-14 libclang-rt-14-dev
  dpkg-dev desktop-file-utils file
  lintian appstream man-db groff-base
  doxygen pkgconf
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
# With their recommended packages, as the project is built and tested (the
# toolkit's platform plugins and themes come that way).
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
