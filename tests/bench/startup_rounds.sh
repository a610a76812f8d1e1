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
# Each timer line: mapped ms, first paint ms, KiB at the first paint, KiB
# 200 ms later (the program's first printer question has been asked by then).
printf '%s\n' "${rows[@]}" | awk -v n="$rounds" '
function median(a, k,   i, j, t) { for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
function lo(a, k,   i, m) { m = a[1]; for (i = 2; i <= k; i++) if (a[i] < m) m = a[i]; return m }
function hi(a, k,   i, m) { m = a[1]; for (i = 2; i <= k; i++) if (a[i] > m) m = a[i]; return m }
function row(what, a, fmt) { printf "| %s | " fmt " | " fmt " | " fmt " |\n", what, median(a, n), lo(a, n), hi(a, n) }
{ for (c = 1; c <= 4; c++) { p[c, NR] = $c; b[c, NR] = $(c + 4); r[c, NR] = $c / $(c + 4) } }
END {
    split("start to window mapped (ms)|start to first paint (ms)|memory at the first paint (KiB)|memory once shown, 200 ms after the first paint (KiB)", name, "|")
    split("1.10|1.10||1.15", target, "|")
    print "| measure | median | min | max |"; print "|---|---|---|---|"
    for (c = 1; c <= 4; c++) {
        for (i = 1; i <= n; i++) { pc[i] = p[c, i]; bc[i] = b[c, i]; rc[i] = r[c, i] }
        f = c <= 2 ? "%.1f" : "%d"
        row("program: " name[c], pc, f)
        row("label-and-button window", bc, f)
        row("ratio per round" (target[c] == "" ? "" : " (target " target[c] ")"), rc, "%.2f")
    }
    printf "(%d interleaved rounds after a warm-up of each)\n", n
}'
