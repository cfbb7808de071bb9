# What the scripts that drive the programs on a virtual display share (sourced by
# tools/simulated-screenshots.sh and tools/keypod-pages-check.sh). They set pid (the program
# started), run (its folder: standard output and error in out, the control file) and fail.

# waitForWindow <name> <title>: waits for the program's visible window titled <title> and sets
# window; fails when the program ends first or no window comes.
waitForWindow() {
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended early: $(tail -n 20 "$run/out")"
    sleep 0.2
  done
  [[ -n $window ]] || fail "$1: no window \"$2\""
  sleep 2
}
# click <x> <y>: a click at that place of the window, the pointer first moved in from beside
# it (a widget that takes clicks only while hovered sees the pointer enter).
click() {
  xdotool mousemove --window "$window" $(($1 - 12)) $(($2 - 8))
  sleep 0.5
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.5
  xdotool click 1
  sleep 1.5
}
# control <command>: a line of the control file (STYLORA_SIMULATED_CONTROL).
control() {
  echo "$1" >"$run/control"
  sleep 2
}
