#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for a bounded time, starting from its
# regression corpus: fuzz.sh [seconds per target].
# New inputs go to a scratch folder, not the committed regression corpus. A
# finding fails the script; its report (the error, the stack, the input in
# Base64) is printed and the input is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
findings=$(pwd)/build-fuzz/findings
mkdir -p "$findings"
status=0
for target in build-fuzz/fuzz/*Fuzz; do
  name=$(basename "$target" Fuzz | tr '[:upper:]' '[:lower:]')
  scratch=$(mktemp -d)
  log=$scratch.log
  if "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$findings/$name-" "$scratch" "fuzz/corpus/$name" > "$log" 2>&1; then
    echo "$(basename "$target"): $(grep -a '^Done ' "$log" || tail -n 1 "$log")"
  else
    status=1
    echo "$(basename "$target") FAILED; its report:"
    # From the first report line (a failed property, the sanitizer's or
    # libFuzzer's error) to the end, without the run-by-run progress lines.
    sed -n '/^[A-Za-z]*Fuzz: \|^==[0-9]*==\|ERROR: \|: runtime error: /,$p' "$log" | grep -av '^#[0-9]' | head -n 80 || true
  fi
  rm -rf "$scratch" "$log"
done
exit $status
