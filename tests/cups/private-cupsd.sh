#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, listening only on a unix socket in DIR,
# with its configuration, spool, state and logs in DIR. It never reads or
# touches the machine's own CUPS.
#   private-cupsd.sh start DIR   start it, with the capture queues below
#   private-cupsd.sh stop DIR    stop it
# Queues: "grating" is raw (the backend stores the document submitted);
# the others run CUPS's own filters for a small printer description of
# ours and store what a driver would receive:
#   raster-gs, raster-poppler  a device raster (ghostscript, poppler), at
#                              300, 600 or 1200 DPI, 600 by default
#   postscript                 PostScript for the same printer
#   raster-300                 a device raster, 300 DPI only
# Clients reach it with CUPS_SERVER=DIR/cups.sock.
set -euo pipefail

cmd=${1:?start|stop}
dir=${2:?folder}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export CUPS_SERVER="$dir/cups.sock"

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        local pid
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/cupsd.pid"
    fi
}

# lpstat -r succeeds either way; only its words tell.
running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }

start() {
    stop
    # Only ever clear a folder this script made.
    if [ -e "$dir" ]; then
        [ -f "$dir/.private-cupsd" ] || { echo "$dir exists and is not a private cupsd folder" >&2; exit 1; }
        rm -rf "$dir"
    fi
    mkdir -p "$dir"/{etc/ppd,etc/ssl,cache,state/certs,spool/tmp,log,out,bin/backend}
    dir=$(cd "$dir" && pwd)
    export CUPS_SERVER="$dir/cups.sock"

    touch "$dir/.private-cupsd"
    chmod 755 "$dir" "$dir"/*
    chmod 777 "$dir/out" "$dir/spool/tmp"

    # The scheduler looks for helpers under ServerBin; share the system's
    # except the backends, where only ours is offered.
    for sub in daemon filter cgi-bin notifier monitor driver; do
        [ -e "/usr/lib/cups/$sub" ] && ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
    done
    # A root scheduler runs a backend as root only when nobody else may
    # change or run it.
    install -m 0700 "$here/capture-backend" "$dir/bin/backend/capture"

    # Group and SystemGroup must differ; as root the helpers run as lp, as
    # anybody else they run as that user.
    local user group sysgroup
    if [ "$(id -u)" -eq 0 ]; then
        user=lp group=lp sysgroup=root
    else
        user=$(id -un) group=$(id -gn) sysgroup=$(id -gn)
    fi

    cat > "$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
# Every request in access_log, so tests can count what was asked.
AccessLogLevel all
MaxLogSize 0
Browsing Off
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
JobRetryLimit 0
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$dir/etc/cups-files.conf" <<CONF
User $user
Group $group
SystemGroup $sysgroup
ServerRoot $dir/etc
ServerBin $dir/bin
CacheDir $dir/cache
StateDir $dir/state
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
CONF
    setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! > "$dir/cupsd.pid"

    for _ in $(seq 100); do
        running && break
        kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || { cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null; exit 1; }
        sleep 0.1
    done
    running || { echo "private cupsd did not start" >&2; exit 1; }

    # A raw queue: the backend receives exactly the document submitted.
    lpadmin -p grating -E -v "capture:$dir/out" -m raw 2>/dev/null
    lpadmin -d grating

    ppd raster-gs '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster"' 600 300 600 1200
    ppd raster-poppler '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 pdftoraster"' 600 300 600 1200
    ppd postscript '' 600 300 600 1200
    ppd raster-300 '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster"' 300 300
    echo "private cupsd running: CUPS_SERVER=$CUPS_SERVER"
}

# ppd QUEUE FILTER-LINE DEFAULT-DPI DPI...: a queue for the printer
# description with that filter line and those resolutions.
ppd() {
    local queue=$1 filter=$2 default=$3; shift 3
    local choices="" r
    for r in "$@"; do
        choices+="*Resolution ${r}dpi/${r} DPI: \"<</HWResolution[$r $r]>>setpagedevice\""$'\n'
    done
    awk -v filter="$filter" -v default="$default" -v choices="${choices%$'\n'}" \
        '{ gsub(/@DEFAULT@/, default); if ($0 == "@FILTER@") print filter; else if ($0 == "@RESOLUTIONS@") print choices; else print }' \
        "$here/grating.ppd.in" > "$dir/$queue.ppd"
    # A job whose filters fail is dropped instead of stopping the queue, so
    # one failure cannot hold up the tests after it.
    lpadmin -p "$queue" -E -v "capture:$dir/out" -P "$dir/$queue.ppd" -o printer-error-policy=abort-job 2>/dev/null
}

case "$cmd" in
start) start ;;
stop) stop ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
