#!/usr/bin/env bash
# Interleaved start-up rounds of PROGRAM and BASELINE under the current X
# server: a warm-up each, then 9 pairs, alternating which goes first.
#   startup_rounds.sh PROGRAM BASELINE WINDOW-TIMER
set -euo pipefail
program=$1 baseline=$2 timer=$3
rounds=9
"$timer" "$program" >/dev/null
"$timer" "$baseline" >/dev/null
rows=()
for ((i = 0; i < rounds; i++)); do
    if ((i % 2)); then
        b=$("$timer" "$baseline"); p=$("$timer" "$program")
    else
        p=$("$timer" "$program"); b=$("$timer" "$baseline")
    fi
    rows+=("$p $b")
done
printf '%s\n' "${rows[@]}" | awk -v n="$rounds" '
function median(a, k,   i, j, t) { for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
function lo(a, k,   i, m) { m = a[1]; for (i = 2; i <= k; i++) if (a[i] < m) m = a[i]; return m }
function hi(a, k,   i, m) { m = a[1]; for (i = 2; i <= k; i++) if (a[i] > m) m = a[i]; return m }
{ pt[NR] = $1; pm[NR] = $2; bt[NR] = $3; bm[NR] = $4; rt[NR] = $1 / $3; rm[NR] = $2 / $4 }
END {
    print "| measure | median | min | max |"; print "|---|---|---|---|"
    printf "| program: start to window shown (ms) | %.1f | %.1f | %.1f |\n", median(pt, n), lo(pt, n), hi(pt, n)
    printf "| label-and-button window (ms) | %.1f | %.1f | %.1f |\n", median(bt, n), lo(bt, n), hi(bt, n)
    printf "| ratio per round (target 1.10) | %.2f | %.2f | %.2f |\n", median(rt, n), lo(rt, n), hi(rt, n)
    printf "| program: memory once shown (KiB) | %d | %d | %d |\n", median(pm, n), lo(pm, n), hi(pm, n)
    printf "| label-and-button window (KiB) | %d | %d | %d |\n", median(bm, n), lo(bm, n), hi(bm, n)
    printf "| ratio per round (target 1.15) | %.2f | %.2f | %.2f |\n", median(rm, n), lo(rm, n), hi(rm, n)
    printf "(%d interleaved rounds after a warm-up of each)\n", n
}'
