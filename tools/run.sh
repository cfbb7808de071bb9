#!/usr/bin/env bash
# Builds the programs and starts the main program (build/app/Stylora) with the given arguments.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it builds, says how to start the
# program on a virtual display and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
CC=clang CXX=clang++ cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTYLORA_TESTS=OFF
cmake --build build
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'MESSAGE'
No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the program was built but not started.
To run it on a virtual display:
  xvfb-run -a -s "-screen 0 1920x1080x24" tools/run.sh
MESSAGE
  exit 1
fi
exec build/app/Stylora "$@"
