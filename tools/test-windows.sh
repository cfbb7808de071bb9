#!/usr/bin/env bash
# Cross-builds the Qt-free targets (platform, driver) and their GoogleTest
# executables for 64-bit Windows (clang and lld on mingw-w64's headers and libraries) and runs
# them under Wine; then the service's tests built for 32-bit Windows (<build-dir>32), run by the
# same 64-bit Wine as a 32-bit process (WOW64), where the system folder is redirected and the
# service's Wintab exchange makes its second pass over the 32-bit system folder's library
# (tests/service/ServiceWow64Test.cpp).
# Usage: tools/test-windows.sh [build-dir]      (default: build-win; the 32-bit build: build-win32)
# The Wine prefix lives in <build-dir>/wineprefix and is made on first use; both builds' tests
# run in it.
# To run single tests by hand afterwards, start a persistent server first:
#   export WINEPREFIX=<build-dir>/wineprefix WINEDEBUG=-all; wineserver -p
#   ctest --test-dir <build-dir> -R ...; wineserver -k
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build-win}
build32=${build}32
jobs=$(nproc)

export WINEPREFIX=$(realpath -m "$build")/wineprefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: the tests need neither, and their installers would prompt.
export WINEDLLOVERRIDES="mscoree,mshtml="

for tool in clang++ ld.lld x86_64-w64-mingw32-gcc-posix i686-w64-mingw32-gcc-posix wine wineserver; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/deps.sh --windows" >&2; exit 1; }
done
# Wine's 32-bit half (package wine32:i386), which runs the 32-bit programs.
[[ -x /usr/lib/wine/wine ]] || { echo "32-bit Wine is missing: run tools/deps.sh --windows" >&2; exit 1; }

cross_build() {  # cross_build <build folder> <toolchain> [targets...]
  local dir=$1 toolchain=$2
  shift 2
  echo "-- cross build in $dir"
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/$toolchain" \
    -DSTYLORA_WITH_QT=OFF -DSTYLORA_BENCHMARKS=OFF -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  local targets=()
  (( $# == 0 )) || targets=(--target "$@")
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}
cross_build "$build" toolchain-mingw-w64-x86_64.cmake
# Of the 32-bit build only the service's tests: the one pass that differs in a 32-bit process.
cross_build "$build32" toolchain-mingw-w64-i686.cmake service_tests

# One persistent wineserver for the whole run: without it every test
# executable pays for a server start. It is ended however this script ends
# (the script's exit status is kept: an EXIT trap does not change it).
stop_wineserver() { wineserver -k 2>/dev/null || :; }
# The server and the Wine services that wineboot starts outlive the command that started
# them: they must not hold this script's output open (a reader of it would wait for them).
start_wineserver() {
  wineserver -p >/dev/null 2>&1 </dev/null
  trap stop_wineserver EXIT
}
started=$(date +%s)
ready_mark=$WINEPREFIX/.stylora-ready-wow64
if [[ ! -f "$ready_mark" ]]; then
  # A prefix without the mark is a half-made one from an interrupted run, or one made without
  # the 32-bit Wine (no 32-bit system folder).
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  echo "-- new Wine prefix in $WINEPREFIX"
  start_wineserver
  # wineboot reports harmless noise; show it on failure.
  if ! wine wineboot --init >"$build/wineboot.log" 2>&1 </dev/null; then
    cat "$build/wineboot.log" >&2
    exit 1
  fi
  # Headless: the null graphics driver lets windows be made without a display.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 </dev/null
  # The desktop process that wineboot started still has the driver it found then (none, without
  # a display), and no window could be made: start the server and the desktop again.
  wineserver -k 2>/dev/null || :
  wineserver -w 2>/dev/null || :
  wineserver -p >/dev/null 2>&1 </dev/null
  wine wineboot >/dev/null 2>&1 </dev/null
  touch "$ready_mark"
else
  start_wineserver
  wine wineboot >/dev/null 2>&1 </dev/null
fi
echo "-- Wine ready after $(( $(date +%s) - started )) s"

ctest --test-dir "$build" --output-on-failure -j "$jobs"
echo "-- the service's tests as a 32-bit process"
ctest --test-dir "$build32" --output-on-failure -R '^service_tests$'
