#!/usr/bin/env bash
# Installs what is missing, builds, and starts the matrix application in the
# folder that holds its read-me KELVOR.TXT (the Info command opens it there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
root=$(pwd)
cd "$root/app"
exec "$root/build/app/matrixapp"
