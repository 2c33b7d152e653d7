#!/usr/bin/env bash
# Prints the download size of each file of a built page: as it is, gzip -9 and brotli -q 11 (what a web
# server that compresses would send).
set -euo pipefail
page=${1:?usage: web-sizes.sh PAGE_DIR}
printf '%-14s %12s %12s %12s\n' file bytes gzip brotli
total=(0 0 0)
for f in "$page"/cubeshot.{html,js,wasm,data}; do
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  br=$(brotli -q 11 -c "$f" | wc -c)
  printf '%-14s %12d %12d %12d\n' "$(basename "$f")" "$raw" "$gz" "$br"
  total=($((total[0] + raw)) $((total[1] + gz)) $((total[2] + br)))
done
printf '%-14s %12d %12d %12d\n' total "${total[@]}"
