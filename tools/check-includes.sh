#!/usr/bin/env bash
# Compiles every source of built build folders on its own, as a build without unity batches and
# without the shared precompiled headers compiles it (syntax only; cmake/StandaloneSources.cmake
# says how): a source that names what it does not include, and was given it by the sources
# before it in its batch or by a shared precompiled header, fails here.
# Usage: tools/check-includes.sh [--keep-precompiled-headers] <build-dir>...
#   --keep-precompiled-headers  the sources keep the build's shared precompiled headers: only
#                               what a unity batch gave a source is taken away (tools/test.sh's
#                               sanitizer build, whose release build compiles without them)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
keep=OFF
if [[ ${1:-} == --keep-precompiled-headers ]]; then
  keep=ON
  shift
fi
for build in "$@"; do
  cmake -DBUILD="$build" -DKEEP_PCH="$keep" -P cmake/StandaloneSources.cmake
  ninja -C "$build" -f standalone/build.ninja -k 0 -j "$jobs" --quiet
done
