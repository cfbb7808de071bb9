#!/usr/bin/env bash
# Compiles every source of built build folders on its own, as a build without unity batches and
# without the shared precompiled headers compiles it (syntax only; cmake/StandaloneSources.cmake
# says how): a source that names what it does not include, and was given it by the sources
# before it in its batch or by a shared precompiled header, fails here.
# Usage: tools/check-includes.sh <build-dir>...     (tools/test.sh: build-test and build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
for build in "$@"; do
  cmake -DBUILD="$build" -P cmake/StandaloneSources.cmake
  ninja -C "$build" -f standalone/build.ninja -k 0 -j "$jobs" --quiet
done
