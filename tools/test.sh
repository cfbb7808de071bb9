#!/usr/bin/env bash
# Builds and runs every test:
#   1. the host build with AddressSanitizer and UndefinedBehaviorSanitizer (clang), all tests;
#   2. the release build (clang, optimised, no sanitizer, as tools/run.sh builds the programs), all
#      tests, then the tests labelled "memcheck" again under valgrind's memcheck;
#   3. the ThreadSanitizer build (clang, GCC's runtime), the tests labelled "threaded";
#   4. the Windows cross build (mingw-w64), its tests under Wine, and the service's tests built
#      for 32-bit Windows, run as a 32-bit process (WOW64);
#   5. every fuzz target's regression pass (libFuzzer), built in the first stage's build;
#   6. every source compiled on its own, syntax only, without unity batches: those of the
#      Windows build also without its shared precompiled headers, those of the first build with
#      them (the release build has none), so that a source missing an include fails
#      (tools/check-includes.sh).
# The sanitizer builds link the project's libraries as shared libraries: a few hundred
# megabytes instead of some gigabytes of test programs. The release build is the program's own:
# static, as users run it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --windows --fuzz

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# AddressSanitizer keeps freed memory out of reuse until 64 MB more have been freed (its default
# is 256 MB): a use after free is still caught long after the free, and the window's tests, which
# free whole windows many times over, take about a fifth less processor time, most of it the
# leak check's scan and the page faults of memory touched for the first time.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt is not built with ThreadSanitizer: its own synchronisation (atomics, futexes) is unseen, so
# an allocation one of its pool threads hands to another (the threaded image conversion of a
# large drawImage, under a dialog's drop shadow) was reported as a race in about half of the
# starts of the built program with an unusable home folder. ignore_noninstrumented_modules
# leaves out what the interceptors (malloc, memcpy...) see called from such a library; every
# access of our own code is still checked.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1

# The test builds carry line tables only (-g1): file and line in every sanitizer and valgrind
# report, for a good part less compiling than full debug information. The release build's code
# is what tools/run.sh builds; only its debug information is smaller.
# Each link on one thread: the builds link many programs at once. The release build's large static
# programs are written with their debug information uncompressed (STYLORA_COMPRESS_LINKED_DEBUG,
# StyloraCompiler.cmake): about a fifth less processor time a link, for about a gigabyte more disk.
debug_flags=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DSTYLORA_LINK_THREADS=1)
release_flags=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
               -DSTYLORA_LINK_THREADS=1 -DSTYLORA_COMPRESS_LINKED_DEBUG=OFF)

# Each stage names itself with the disk space left (five builds need several gigabytes) and the
# processor time used so far (user and system, of this script's children), so that the log
# shows what each stage costs; the run ends with one line of the whole run's processor and wall
# time and each stage's share.
# `times` must run in this shell, not in a pipe's subshell, which would count nothing: its
# second line is the children's user and system time.
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
# The children's user and system time of the last `times >"$cpu_file"`, in hundredths of a second.
cpu_centis() {
  tail -1 "$cpu_file" | awk '{
    t = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] }
    printf "%d\n", t * 100 + 0.5 }'
}
cpu() { echo "   processor time so far, children's user and system: $(tail -1 "$cpu_file")"; }
minutes() { awk -v c="$1" 'BEGIN { printf "%.1f", c / 6000 }'; }
stage_names=() stage_cpu=()
run_started=$SECONDS
stage() {
  times >"$cpu_file"
  stage_cpu+=("$(cpu_centis)")
  stage_names+=("$1")
  echo "== $* ($(df -h --output=avail . | tail -1 | tr -d ' ') free)"; cpu
}
summary() {
  local total parts="" i used
  times >"$cpu_file"
  total=$(cpu_centis)
  stage_cpu+=("$total")
  for i in "${!stage_names[@]}"; do
    used=$(( stage_cpu[i + 1] - stage_cpu[i] ))
    parts+="; ${stage_names[i]} $(minutes "$used") min ($(( total > 0 ? used * 100 / total : 0 ))%)"
  done
  echo "== done: processor time $(minutes "$total") min, wall time" \
       "$(minutes $(( (SECONDS - run_started) * 100 ))) min on $jobs cores$parts"
}

# One clang build serves the sanitizer tests and the fuzz targets: the libraries carry
# libFuzzer's coverage hooks beside ASan and UBSan, and the fuzz targets link libFuzzer's main.
# clang also compiles it in a good part less processor time than GCC.
stage "host build (clang: ASan, UBSan, fuzz targets), every test"
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLORA_SANITIZE=ON \
  -DSTYLORA_FUZZ=ON -DSTYLORA_BENCHMARKS=ON -DSTYLORA_SHARED_LIBRARIES=ON "${debug_flags[@]}"
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" -LE fuzz

stage "release build, every test"
# clang, as tools/run.sh builds the program. Without the shared precompiled headers, as a
# packager's build compiles (GCC builds have none): a source that names a class it does not
# include, given it by a shared header in the other builds, fails to compile here. Its unity
# batches are those of every build; the last stage compiles each source on its own.
CC=clang CXX=clang++ cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTYLORA_TESTS=ON \
  -DSTYLORA_MEMCHECK=ON -DSTYLORA_LIBRARY_PCH=OFF -DSTYLORA_TEST_PCH=OFF "${release_flags[@]}"
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" -LE memcheck

stage "release build, tests under valgrind memcheck"
ctest --test-dir build-release --output-on-failure -j "$jobs" -L memcheck

stage "host build (TSan), threaded tests"
# Compiled by clang (a good part less processor time than GCC, and the test programs share its
# precompiled headers), run on GCC's ThreadSanitizer runtime: clang 14's own stops on an
# internal check ("thr->slot") in the window's tests that start processes of their own
# (StyloraCompiler.cmake).
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTYLORA_TSAN=ON \
  -DSTYLORA_SHARED_LIBRARIES=ON "${debug_flags[@]}"
# Only the programs the threaded tests run: a test's own target, or for a script test such as
# penroad_stroke the program its name begins with; any other test builds everything.
declare -A tsan_known=()
while read -r target; do tsan_known[$target]=1; done \
  < <(ninja -C build-tsan -t targets all | sed -n 's/^\([^:/]*\): phony$/\1/p')
tsan_targets=()
while read -r test; do
  if [[ -n "${tsan_known[$test]:-}" ]]; then
    tsan_targets+=("$test")
  elif [[ -n "${tsan_known[${test%%_*}]:-}" ]]; then
    tsan_targets+=("${test%%_*}")
  else
    tsan_targets=(all); break
  fi
done < <(ctest --test-dir build-tsan -N -L threaded | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build-tsan -j "$jobs" --target "${tsan_targets[@]}"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threaded

stage "Windows cross build, tests under Wine"
bash tools/test-windows.sh

stage "fuzz targets, regression pass"
ctest --test-dir build-test --output-on-failure -j "$jobs" -L fuzz

stage "sources on their own, syntax only"
# Each source alone, as a build without unity batches compiles it; the first build's with its
# precompiled headers, whose Qt and standard headers every source includes for itself in the
# release build (without them each source would cost its Qt headers again, some 2 s). Through
# ccache: unchanged sources cost a look-up (cmake/StandaloneSources.cmake).
tools/check-includes.sh build-win
tools/check-includes.sh --keep-precompiled-headers build-test
summary
