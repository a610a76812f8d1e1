#!/bin/sh
# The manual page, as man renders it, describes every option --help lists,
# and its exit statuses.
#   manual_lists_options.sh PROGRAM PAGE
set -eu
program=$1 page=$2
manual=$(MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
options=$(LANG=C "$program" --help | grep -oE '(^|[ ,])--?[a-z?][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || { echo "FAIL: --help lists no options"; exit 1; }
status=0
for option in $options; do
    # An entry of its own: the option at the start of a line of OPTIONS.
    printf '%s\n' "$manual" | grep -qE "^ +(-[a-z], )?$option( |,|$)" \
        || { echo "FAIL: the manual page has no entry for $option"; status=1; }
done
for section in "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    printf '%s\n' "$manual" | grep -q "^$section" || { echo "FAIL: no $section section"; status=1; }
done
for word in CUPS_SERVER LANG A4 "test sheet"; do
    printf '%s\n' "$manual" | grep -q "$word" || { echo "FAIL: the manual page never mentions $word"; status=1; }
done
exit $status
