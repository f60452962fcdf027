#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Orvex needs.
# Safe to run again: apt-get skips what is already installed. The benchmarks'
# peers (python3-vtk9, meshlab) are not needed by any test and are installed
# by hand when a benchmark is run.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make pkg-config ccache mold
  libwxgtk3.2-dev libgtk-3-dev libglew-dev libglm-dev libfreetype-dev libfontconfig-dev libpng-dev libdxflib-dev
  libjpeg-dev
  # mesh cleaning (header-only)
  libcgal-dev libeigen3-dev
  # fast number parsing
  libfast-float-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libxtst-dev mesa-utils libgl1-mesa-dri
  # the stacks of a test that hangs (scripts/run-under-xvfb.sh)
  gdb
  adwaita-icon-theme fonts-crosextra-carlito fonts-dejavu-core
  # a font with Chinese, Japanese and Korean characters, which text takes
  # from the installed fonts when the shipped one lacks them
  fonts-wqy-microhei
  python3 locales
  # a framing window manager for the window-placement tests
  openbox
  # real exFAT and FAT file systems for the save tests (mounted through FUSE on a loop device)
  fuse3 exfat-fuse exfatprogs fusefat dosfstools
  # independent readers of the exported files (DXF, Surfer and Esri grids)
  python3-ezdxf python3-gdal
  # sanitizer and fuzzing builds (clang 14 with libFuzzer)
  clang-14 libclang-rt-14-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "All build and test packages are installed."
fi

# A locale whose decimal separator is a comma, for the tests that check
# numbers are written and read with a point whatever the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the locale de_DE.UTF-8"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
