#!/usr/bin/env bash
# Cross-builds the Qt-free targets (platform, driver) and their GoogleTest
# executables for 64-bit Windows (clang and lld on mingw-w64's headers and libraries) and runs
# them under Wine.
# Usage: tools/test-windows.sh [build-dir]      (default: build-win)
# The Wine prefix lives in <build-dir>/wineprefix and is made on first use.
# To run single tests by hand afterwards, start a persistent server first:
#   export WINEPREFIX=<build-dir>/wineprefix WINEDEBUG=-all; wineserver -p
#   ctest --test-dir <build-dir> -R ...; wineserver -k
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build-win}
jobs=$(nproc)

export WINEPREFIX=$(realpath -m "$build")/wineprefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: the tests need neither, and their installers would prompt.
export WINEDLLOVERRIDES="mscoree,mshtml="

for tool in clang++ ld.lld x86_64-w64-mingw32-gcc-posix wine wineserver; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/deps.sh --windows" >&2; exit 1; }
done

echo "-- cross build in $build"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw-w64-x86_64.cmake" \
  -DSTYLORA_WITH_QT=OFF -DSTYLORA_BENCHMARKS=OFF -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$build" -j "$jobs"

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
ready_mark=$WINEPREFIX/.stylora-ready
if [[ ! -f "$ready_mark" ]]; then
  # A prefix without the mark is a half-made one from an interrupted run.
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  echo "-- new Wine prefix in $WINEPREFIX"
  start_wineserver
  # wineboot reports harmless noise on a 64-bit-only Wine; show it on failure.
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
