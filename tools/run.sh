#!/usr/bin/env bash
# Builds the programs and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTYLORA_TESTS=OFF
cmake --build build
if [[ -x build/app/Stylora ]]; then
  exec build/app/Stylora "$@"
fi
echo "Built every target in build/. The main program is not part of the build yet."
