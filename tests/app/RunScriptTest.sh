#!/usr/bin/env bash
# tools/run.sh in a copy of its own: it builds (cmake is a stand-in that records its calls),
# then starts the program (a stand-in that records its arguments) only when there is a display;
# without one it prints the xvfb-run command and exits with 1.
# Usage: RunScriptTest.sh <path of tools/run.sh>
set -uo pipefail
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/bin" "$tree/build/app"
cp "$script" "$tree/tools/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/deps.sh"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.log"\n' "$tree" >"$tree/bin/cmake"
printf '#!/bin/sh\necho "$*" >"%s/started"\n' "$tree" >"$tree/build/app/Stylora"
chmod +x "$tree/tools/deps.sh" "$tree/bin/cmake" "$tree/build/app/Stylora"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run <expected status> <expect program started: yes|no> <env assignments...>
run() {
  local status=$1 started=$2
  shift 2
  rm -f "$tree/started" "$tree/cmake.log"
  local output
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tree/bin:$PATH" "$@" \
           bash "$tree/tools/run.sh" one "two words" 2>&1)
  local code=$?
  local name="[$*]"
  [[ $code -eq $status ]] || fail "$name exit status $code, expected $status"
  grep -q -- '--build build' "$tree/cmake.log" 2>/dev/null || fail "$name did not build"
  if [[ $started == yes ]]; then
    [[ -f "$tree/started" ]] || fail "$name did not start the program"
    [[ "$(cat "$tree/started" 2>/dev/null)" == "one two words" ]] || fail "$name arguments not passed on"
  else
    [[ ! -f "$tree/started" ]] || fail "$name started the program without a display"
    grep -qF 'xvfb-run -a -s "-screen 0 1920x1080x24" tools/run.sh' <<<"$output" \
      || fail "$name printed no xvfb-run command: $output"
    grep -qi 'no display' <<<"$output" || fail "$name did not say that there is no display: $output"
  fi
}

run 1 no
run 1 no DISPLAY= WAYLAND_DISPLAY=
run 0 yes DISPLAY=:99
run 0 yes WAYLAND_DISPLAY=wayland-0

if (( failures )); then
  echo "$failures failure(s)"
  exit 1
fi
echo "run.sh: all cases passed"
