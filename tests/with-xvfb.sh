#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, 1024x768). The server
# picks a free display itself (-displayfd), so tests that start at the
# same moment never share or race for one, as xvfb-run -a's guess can.
set -uo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
# -noreset: a server resets as its last client leaves, and the readiness
# check below is a client; one connecting during the reset is refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
display=
read -r display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
    echo "with-xvfb: the X server did not start" >&2
    exit 1
fi
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
export DISPLAY=":$display"
# Ready means a client gets in, which a loaded machine can make wait; the
# command runs only once one has.
ready=
for _ in $(seq 300); do
    if xdpyinfo >/dev/null 2>&1; then
        ready=yes
        break
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "with-xvfb: no client could connect to the X server on $DISPLAY" >&2
    exit 1
fi
"$@"
