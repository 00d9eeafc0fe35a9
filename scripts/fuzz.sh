#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: fuzz.sh [seconds per target].
# New inputs go to a scratch folder, not the committed regression corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for target in build-fuzz/fuzz/*Fuzz; do
  name=$(basename "$target" Fuzz | tr '[:upper:]' '[:lower:]')
  scratch=$(mktemp -d)
  "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    "$scratch" "fuzz/corpus/$name" 2>&1 | tail -n 3
  rm -rf "$scratch"
done
