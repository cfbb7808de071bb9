#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Usage: tools/deps.sh [--windows] [--fuzz] [--screenshots]
#   --windows adds the mingw-w64 and Wine tool chain, --fuzz clang's sanitizer runtimes and libFuzzer (fuzz/),
#   --screenshots xdotool and ImageMagick (tools/simulated-screenshots.sh, tools/keypod-pages-check.sh)
set -euo pipefail

packages=(build-essential clang cmake ninja-build pkg-config lld ccache
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
          libhidapi-dev googletest libbenchmark-dev valgrind
          libx11-dev libxtst-dev libudev-dev  # the desktop: XTEST input, X11 windows, udev hot plug
          fonts-noto-core  # the program's fonts (Noto Sans), compiled into its resources
          xvfb xauth  # xvfb-run: the main program on a virtual display
          xdotool  # the setup guide's script test clicks its buttons on a virtual display
          openssl)  # the update test's local HTTPS server makes its certificate
for option in "$@"; do
  case "$option" in
    --windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64) ;;
    --fuzz) packages+=(libclang-rt-dev) ;;
    --screenshots) packages+=(xdotool imagemagick) ;;
    *) echo "tools/deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
