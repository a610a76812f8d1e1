#!/usr/bin/env bash
# Runs the printing benchmark against a private scheduler of its own.
#   tests/bench/print_bench.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$build/tests/cups_bench"
export PRIVATE_CUPSD_DIR="$dir" CUPS_SERVER="$dir/cups.sock" QT_QPA_PLATFORM=offscreen
"$here/cups/private-cupsd.sh" start "$dir" >/dev/null
trap '"$here/cups/private-cupsd.sh" stop "$dir"' EXIT
"$build/tests/bench/print_bench"
