#!/bin/sh
# Installs the Debian 12 packages that building, running and testing TileBlock need.
# Packages already present are left alone; run as root (or it uses sudo).
set -e
PACKAGES="build-essential cmake libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl1-mesa-dev fonts-ipafont-gothic xvfb xdotool \
imagemagick xauth desktop-file-utils appstream shared-mime-info man-db groff-base dpkg-dev file \
clang-format-14"
# The fuzz targets (scripts/fuzz.sh) are built with clang, its libFuzzer and
# its sanitizer runtimes.
PACKAGES="$PACKAGES clang libfuzzer-14-dev libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
