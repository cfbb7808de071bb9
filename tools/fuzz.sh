#!/usr/bin/env bash
# Runs one fuzz target for a while from its corpus.
# Usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: reports, driver_requests, registry_file, config, template, profile, remote_file,
#           xml_readers, dialogpos or penroad (fuzz/CMakeLists.txt lists them); "list" lists
#           them.
# Builds the fuzz build (build-fuzz, clang) first. New inputs go to fuzz/found/TARGET and a
# crash to fuzz/crashes/TARGET (both ignored by git), each crash beside a one-line script that
# replays it: fuzz/crashes/TARGET/crash-<hash>.replay. To keep a crash as a regression test,
# mend the fault and copy the input into fuzz/corpus/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : $# ))
build=${STYLORA_FUZZ_BUILD:-build-fuzz}
jobs=${STYLORA_FUZZ_JOBS:-4}

tools/deps.sh --fuzz
if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLORA_FUZZ=ON
fi
if [[ $target == list ]]; then
  ls "$build"/fuzz/*.corpus | sed 's|.*/fuzz_||; s|\.corpus$||'
  exit 0
fi
cmake --build "$build" -j "$jobs" --target "fuzz_$target"

fuzzer=$PWD/$build/fuzz/fuzz_$target
found=fuzz/found/$target
crashes=fuzz/crashes/$target
mkdir -p "$found" "$crashes"
corpus=()
while IFS= read -r dir; do
  [[ -d $dir ]] && corpus+=("$dir")
done < "$build/fuzz/fuzz_$target.corpus"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$@" "$found" "${corpus[@]}" || status=$?

for input in "$crashes"/crash-* "$crashes"/timeout-* "$crashes"/oom-* "$crashes"/leak-*; do
  [[ -f $input && $input != *.replay ]] || continue
  [[ -f $input.replay ]] && continue
  echo "STYLORA_FUZZ_LOG=1 QT_QPA_PLATFORM=offscreen $fuzzer $PWD/$input" > "$input.replay"
  echo "kept $input; replay: sh $input.replay"
done
exit "$status"
