#!/usr/bin/env bash
# One entry point for people and CI: installs the Debian packages that are
# missing, configures and builds, then either starts the program or runs
# the whole test suite.
#   tools/dev.sh run     build and start the program
#   tools/dev.sh test    build and run every test (also under the sanitizers)
#   tools/dev.sh bench   build and run the printing benchmark
#   tools/dev.sh screenshots   refresh the README's pictures in docs/ from the window test
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

build_packages=(cmake gcc g++ make pkg-config qt6-base-dev qt6-l10n-tools qt6-tools-dev libcups2-dev libxcb1-dev libxcb-damage0-dev)
run_packages=(libcupsimage2 qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation2)
# The tests print through a private CUPS scheduler, through CUPS's own
# filters (cups, cups-filters, ghostscript) to device rasters, and read the
# documents back with poppler; the window test runs under a real X server.
# Real drivers' descriptions (hpcups, Gutenprint, brlaser, splix, ESC/P-R,
# c2esp; the raster test runs those drivers too) and a driverless printer
# (ippeveprinter, which wants a D-Bus daemon; python3 finds it a free port)
# prove the computed device page against the rasters the filters make.
# PostScript printers' descriptions (openprinting-ppds) and a foomatic
# ghostscript driver's (foomatic-db-compressed-ppds, foomatic-db-engine;
# foomatic-rip comes with cups-filters) prove the pages of printers that
# rasterise the whole sheet.
# The validators check the desktop entry and the AppStream metainfo, man
# renders the manual page; the accessibility test talks AT-SPI on a session
# bus of its own.
test_packages=(cups-daemon cups-client cups cups-filters ghostscript poppler-utils xvfb xauth xdotool x11-utils
    printer-driver-hpcups printer-driver-gutenprint printer-driver-brlaser printer-driver-splix printer-driver-escpr
    printer-driver-c2esp openprinting-ppds foomatic-db-compressed-ppds foomatic-db-engine cups-ipp-utils python3-minimal
    desktop-file-utils appstream man-db at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

build() { # build-dir [cmake args...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

case "${1:-}" in
run)
    install_missing "${build_packages[@]}" "${run_packages[@]}"
    build build
    exec ./build/app/diffraction-grating
    ;;
test)
    install_missing "${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"
    build build
    (cd build && ctest --output-on-failure --parallel "$jobs")
    # The same suite once more with AddressSanitizer (leaks included) and
    # UndefinedBehaviorSanitizer; any report fails the run.
    build build-sanitize -DGRATING_SANITIZE=ON
    (cd build-sanitize && ctest --output-on-failure --parallel "$jobs")
    # Where clang and its libFuzzer runtime are at hand, fuzz the integer
    # conversion rule briefly as well.
    if command -v clang++ >/dev/null && echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
        cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DGRATING_FUZZ=ON >/dev/null
        cmake --build build-fuzz --parallel "$jobs" --target fuzz_integer_text
        (cd build-fuzz && ctest --output-on-failure -R '^fuzz_')
    else
        echo "clang with libFuzzer not found: fuzzing skipped"
    fi
    ;;
screenshots)
    install_missing "${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"
    build build
    # The test that starts the real program under Xvfb takes them.
    (cd build && ctest --output-on-failure -R '^test_program_run$')
    mkdir -p docs
    cp build/artifacts/main-window.png build/artifacts/preview.png docs/
    ;;
bench)
    install_missing "${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"
    build build
    cmake --build build --parallel "$jobs" --target benchmarks
    exec tests/bench/print_bench.sh build
    ;;
*)
    echo "usage: $0 run|test|bench|screenshots" >&2
    exit 2
    ;;
esac
