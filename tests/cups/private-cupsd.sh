#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, listening only on a unix socket in DIR,
# with its configuration, spool, state and logs in DIR. It never reads or
# touches the machine's own CUPS.
#   private-cupsd.sh start DIR   start it, with the capture queues below
#   private-cupsd.sh stop DIR    stop it
#   private-cupsd.sh restart DIR start it again over what it left
# Queues: "grating" is raw (the backend stores the document submitted);
# the others run CUPS's own filters for a small printer description of
# ours and store what a driver would receive:
#   raster-gs, raster-poppler  a device raster (ghostscript, poppler), at
#                              300, 600 or 1200 DPI, 600 by default
#   postscript                 PostScript for the same printer
#   raster-300                 a device raster, 300 DPI only
#   private-cupsd.sh start DIR drivers   adds queues for real drivers'
#                              descriptions, each storing the raster its
#                              driver would receive instead of running it:
#   hp-lj4000, hp-lj5200       hpcups, HP LaserJet 4000 and 5200
#   gp-lj4000, gp-r1800        Gutenprint, HP LaserJet 4000 and Epson R1800
#   minus90                    ours, landscape turned Minus90, top and
#                              bottom margins of 36 and 12 pt
#   driverless                 made by "lpadmin -m everywhere" from an IPP
#                              Everywhere printer (ippeveprinter, 300 and
#                              600 DPI) on a free local port
#   private-cupsd.sh start DIR sheets   adds printers that rasterise the
#                              whole sheet themselves, storing what they
#                              would receive:
#   ps-kyocera, ps-ricoh       PostScript: Kyocera FS-1800 and Ricoh Aficio
#                              1060 (the PostScript, after any PJL)
#   foo-ljet4                  foomatic-rip with ghostscript's ljet4 driver
#                              for an HP LaserJet 4, ghostscript's bitmap
#                              (pbmraw) in place of the PCL
#   foo-hpijs                  foomatic with hpijs, Apollo P-2250 (its
#                              resolutions only; nothing is printed there)
#   ps-2400                    PostScript, ours, at 600, 1200 or 2400 DPI
#   letter-only                the same without A4 paper
#   school                     the Kyocera on a second scheduler (a school's
#                              print server on a free loopback port),
#                              reached over ipp://; it stores in DIR/school/out
#   private-cupsd.sh start DIR raster   the drivers above and more CUPS-raster ones:
#   br-l2340                   brlaser, Brother HL-L2340D (600, 1200 DPI)
#   sp-ml1640                  splix, Samsung ML-1640 (600, 1200 x 600 DPI)
#   ep-escpr                   Epson ESC/P-R, Artisan 730, monochrome
#                              (360 DPI; A4 595.2 x 841.8 pt)
#   kodak-esp5                 c2esp, Kodak ESP 5 (300 x 1200, 600 x 1200 DPI)
#   br-minus90                 brlaser's, landscape turned Minus90
#   driverless-urf             a driverless printer taking Apple raster
#                              (image/urf) only, 8-bit grey, 600 DPI
#   raster-lab                 ours, a CUPS-raster driver of CIE Lab pages
#   Each real driver's own description is kept as DIR/QUEUE.driver.ppd.
# Clients reach it with CUPS_SERVER=DIR/cups.sock.
set -euo pipefail

cmd=${1:?start|stop}
dir=${2:?folder}
extra=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export CUPS_SERVER="$dir/cups.sock"

# Ends the process whose id FILE holds, if it is still there.
end_pid() {
    local pid
    [ -f "$1" ] || return 0
    pid=$(cat "$1")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$1"
}

stop() {
    # The school's print server, where the tests started one inside.
    [ -f "$dir/school/.private-cupsd" ] && "$here/private-cupsd.sh" stop "$dir/school"
    end_pid "$dir/ippeveprinter.pid"
    end_pid "$dir/dbus.pid"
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

    # LISTEN_PORT: a print server others reach over IPP on the loopback.
    cat > "$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
${LISTEN_PORT:+Listen 127.0.0.1:$LISTEN_PORT}
LogLevel info
# Microseconds, so the benchmark can tell when each document was accepted.
LogTimeFormat usecs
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
    ppd raster-2400 '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster"' 2400 600 1200 2400
    ppd raster-300 '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster"' 300 300
    [ "$extra" = drivers ] && drivers
    [ "$extra" = sheets ] && sheets
    [ "$extra" = raster ] && { drivers; raster_drivers; }
    echo "private cupsd running: CUPS_SERVER=$CUPS_SERVER"
}

# driver QUEUE MODEL [OPTION...]: a queue for the driver's own description,
# made by the scheduler (lpadmin -m), whose raster goes to the capture
# backend instead of the driver program.
driver() {
    local queue=$1 model=$2; shift 2
    lpadmin -p "$queue" -E -v "capture:$dir/out" -m "$model" -o printer-error-policy=abort-job "$@" 2>/dev/null
    cp "$dir/etc/ppd/$queue.ppd" "$dir/$queue.driver.ppd"
    sed -E 's/^(\*cupsFilter2?:[[:space:]]*"[^"]*application\/vnd\.cups-raster [0-9]+) [^"]+"/\1 -"/' \
        "$dir/etc/ppd/$queue.ppd" > "$dir/$queue.ppd"
    lpadmin -p "$queue" -P "$dir/$queue.ppd" 2>/dev/null
}

drivers() {
    driver hp-lj4000 drv:///hpcups.drv/hp-laserjet_4000_series-pcl3.ppd
    driver hp-lj5200 drv:///hpcups.drv/hp-laserjet_5200-pcl3.ppd
    driver gp-lj4000 gutenprint.5.3://hp-lj_4000/expert
    driver gp-r1800 gutenprint.5.3://escp2-r1800/expert -o ColorModel=Black
    LANDSCAPE=Minus90 AREA="18 12 594 756" \
        ppd minus90 '*cupsFilter2: "application/vnd.cups-pdf application/vnd.cups-raster 0 gstoraster"' 600 300 600

    # A driverless printer answers only while its description is made;
    # the queue then keeps the description and stores the raster. The
    # printer announces itself over DNS-SD, which wants a bus: a private one.
    ln -sf /usr/lib/cups/backend/ipp "$dir/bin/backend/ipp"
    local port bus
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    bus=$(dbus-daemon --session --fork --print-pid 3 --print-address 3>"$dir/dbus.pid")
    DBUS_SYSTEM_BUS_ADDRESS=$bus setsid ippeveprinter -p "$port" -n localhost -r off -f image/pwg-raster \
        -d "$dir/spool/tmp" "Driverless Test Printer" </dev/null >"$dir/log/ippeveprinter.out" 2>&1 &
    echo $! > "$dir/ippeveprinter.pid"
    for _ in $(seq 100); do
        ipptool -q "ipp://127.0.0.1:$port/ipp/print" get-printer-attributes.test 2>/dev/null && break
        sleep 0.1
    done
    lpadmin -p driverless -E -v "ipp://127.0.0.1:$port/ipp/print" -m everywhere -o printer-error-policy=abort-job
    lpadmin -p driverless -v "capture:$dir/out" -o ColorModel=FastGray
    end_pid "$dir/ippeveprinter.pid"
    end_pid "$dir/dbus.pid"
    rm -f "$dir/bin/backend/ipp"
}

sheets() {
    lpadmin -p ps-kyocera -E -v "capture:$dir/out" -o printer-error-policy=abort-job \
        -m openprinting-ppds:0/ppd/openprinting/Kyocera/en/Kyocera_Mita_FS-1800_en.ppd 2>/dev/null
    lpadmin -p ps-ricoh -E -v "capture:$dir/out" -o printer-error-policy=abort-job \
        -m openprinting-ppds:0/ppd/openprinting/Ricoh/PS/Ricoh-Aficio_1060_PS.ppd 2>/dev/null
    # ghostscript as foomatic-rip runs it for the printer, at the
    # resolution and on the paper its options give, writing a bitmap.
    lpadmin -p foo-ljet4 -E -v "capture:$dir/out" -o printer-error-policy=abort-job \
        -m foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/HP-LaserJet_4-ljet4.ppd 2>/dev/null
    sed -E 's/-sDEVICE=ljet4/-sDEVICE=pbmraw/' "$dir/etc/ppd/foo-ljet4.ppd" > "$dir/foo-ljet4.ppd"
    lpadmin -p foo-ljet4 -P "$dir/foo-ljet4.ppd" 2>/dev/null
    # foomatic with hpijs: the resolution comes from a composite option's parts.
    lpadmin -p foo-hpijs -E -v "capture:$dir/out" -o printer-error-policy=abort-job \
        -m foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Apollo-P-2250-hpijs-pcl3.ppd 2>/dev/null
    # Ours, for what no packaged PostScript description offers: 2400 DPI.
    ppd ps-2400 '' 600 600 1200 2400
    # A printer with US Letter only.
    grep -v 'A4' "$dir/ps-2400.ppd" > "$dir/letter-only.ppd"
    lpadmin -p letter-only -E -v "capture:$dir/out" -P "$dir/letter-only.ppd" -o printer-error-policy=abort-job 2>/dev/null

    # A school's print server: a scheduler of its own on a free loopback
    # port, whose Kyocera stores what it receives in DIR/school/out; the
    # queue "school" here reaches it over IPP with the same description.
    local port
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    LISTEN_PORT=$port "$here/private-cupsd.sh" start "$dir/school" >/dev/null
    CUPS_SERVER="$dir/school/cups.sock" lpadmin -p kyocera -E -v "capture:$dir/school/out" \
        -o printer-error-policy=abort-job -o printer-is-shared=true \
        -m openprinting-ppds:0/ppd/openprinting/Kyocera/en/Kyocera_Mita_FS-1800_en.ppd 2>/dev/null
    ln -sf /usr/lib/cups/backend/ipp "$dir/bin/backend/ipp"
    lpadmin -p school -E -v "ipp://127.0.0.1:$port/printers/kyocera" -o printer-error-policy=abort-job \
        -m openprinting-ppds:0/ppd/openprinting/Kyocera/en/Kyocera_Mita_FS-1800_en.ppd 2>/dev/null
}

raster_drivers() {
    driver br-l2340 drv:///brlaser.drv/brl2340d.ppd
    driver sp-ml1640 drv:///splix-samsung.drv/ml1640.ppd
    driver ep-escpr escpr:0/cups/model/epson-inkjet-printer-escpr/Epson-Artisan_730-epson-escpr-en.ppd -o Ink=MONO
    driver kodak-esp5 drv:///c2esp.drv/Kodak_ESP_5.ppd
    # The same Brother description, turning landscape pages the other way.
    driver br-minus90 drv:///brlaser.drv/brl2340d.ppd
    sed -i 's/^\*LandscapeOrientation:.*/*LandscapeOrientation: Minus90/' "$dir/br-minus90.ppd"
    lpadmin -p br-minus90 -P "$dir/br-minus90.ppd" 2>/dev/null
    everywhere driverless-urf image/urf
    # A raster driver of ours whose pages are CIE Lab, which has no black
    # the program writes.
    CODE="/cupsColorSpace 16/cupsBitsPerColor 8" \
        ppd raster-lab '*cupsFilter: "application/vnd.cups-raster 0 -"' 600 600
}

# everywhere QUEUE FORMAT: a queue made by "lpadmin -m everywhere" from an
# IPP Everywhere printer (ippeveprinter) taking only FORMAT, answering only
# while the queue's description is made, as for "driverless" above.
everywhere() {
    local queue=$1 format=$2 port bus
    ln -sf /usr/lib/cups/backend/ipp "$dir/bin/backend/ipp"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    bus=$(dbus-daemon --session --fork --print-pid 3 --print-address 3>"$dir/dbus.pid")
    DBUS_SYSTEM_BUS_ADDRESS=$bus setsid ippeveprinter -p "$port" -n localhost -r off -f "$format" \
        -d "$dir/spool/tmp" "Test Printer $queue" </dev/null >"$dir/log/ippeveprinter-$queue.out" 2>&1 &
    echo $! > "$dir/ippeveprinter.pid"
    for _ in $(seq 100); do
        ipptool -q "ipp://127.0.0.1:$port/ipp/print" get-printer-attributes.test 2>/dev/null && break
        sleep 0.1
    done
    lpadmin -p "$queue" -E -v "ipp://127.0.0.1:$port/ipp/print" -m everywhere -o printer-error-policy=abort-job
    lpadmin -p "$queue" -v "capture:$dir/out"
    end_pid "$dir/ippeveprinter.pid"
    end_pid "$dir/dbus.pid"
    rm -f "$dir/bin/backend/ipp"
}

# ppd QUEUE FILTER-LINE DEFAULT-DPI DPI...: a queue for the printer
# description with that filter line and those resolutions.
ppd() {
    local queue=$1 filter=$2 default=$3; shift 3
    local choices="" r
    for r in "$@"; do
        choices+="*Resolution ${r}dpi/${r} DPI: \"<</HWResolution[$r $r]${CODE:-}>>setpagedevice\""$'\n'
    done
    # LANDSCAPE and AREA, when set, turn landscape pages the other way and
    # move the printable area of Letter paper; CODE is added to every
    # resolution's page device code.
    awk -v filter="$filter" -v default="$default" -v choices="${choices%$'\n'}" \
        -v landscape="${LANDSCAPE:-}" -v area="${AREA:-}" \
        '{ gsub(/@DEFAULT@/, default)
           if (landscape != "" && $0 ~ /^\*LandscapeOrientation:/) print "*LandscapeOrientation: " landscape
           else if (area != "" && $0 ~ /^\*ImageableArea Letter/) print "*ImageableArea Letter/US Letter: \"" area "\""
           else if ($0 == "@FILTER@") print filter; else if ($0 == "@RESOLUTIONS@") print choices; else print }' \
        "$here/grating.ppd.in" > "$dir/$queue.ppd"
    # A job whose filters fail is dropped instead of stopping the queue, so
    # one failure cannot hold up the tests after it.
    lpadmin -p "$queue" -E -v "capture:$dir/out" -P "$dir/$queue.ppd" -o printer-error-policy=abort-job 2>/dev/null
}

# The scheduler again over the folder it left (killed, say): its queues,
# its jobs and its logs as they were.
restart() {
    [ -f "$dir/.private-cupsd" ] || { echo "$dir is not a private cupsd folder" >&2; exit 1; }
    dir=$(cd "$dir" && pwd)
    export CUPS_SERVER="$dir/cups.sock"
    stop
    setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    echo $! > "$dir/cupsd.pid"
    for _ in $(seq 100); do running && return 0; sleep 0.1; done
    echo "private cupsd did not start again" >&2; exit 1
}

case "$cmd" in
start) start ;;
stop) stop ;;
restart) restart ;;
*) echo "usage: $0 start|stop|restart DIR" >&2; exit 2 ;;
esac
