#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole
# test suite: once in an optimised build (with a check of the installation and
# the Debian package) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the fuzz targets' regression corpus and a
# short fuzzing run of each target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DKELVOR_WERROR=ON
(cd build && ctest --output-on-failure -j "$(nproc)")
# The build wrote the engine's reference documentation (build/doc/html) with
# warnings as errors. Install into a temporary prefix, start the installed
# program headless, build the example host against the installed engine, and
# build and inspect the three Debian packages.
bash scripts/check-install.sh build

bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELVOR_SANITIZE=ON -DKELVOR_BUILD_BENCH=OFF -DKELVOR_WERROR=ON \
  -DKELVOR_BUILD_DOC=OFF
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$(nproc)")

# Fuzz targets (clang's libFuzzer with AddressSanitizer and UBSan): the
# regression corpus as tests, then a short bounded run of each target. They
# link the static engine: the instrumented code then sits in one binary, and
# clang's shared build does not export every routine the targets call.
CXX=clang++-14 bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOR_FUZZ=ON -DKELVOR_WERROR=ON \
  -DBUILD_SHARED_LIBS=OFF -DKELVOR_BUILD_APP=OFF -DKELVOR_BUILD_TESTS=OFF -DKELVOR_BUILD_BENCH=OFF -DKELVOR_BUILD_DOC=OFF
(cd build-fuzz && ctest --output-on-failure)
bash scripts/fuzz.sh 60
