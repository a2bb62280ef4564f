#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the editor need, when any is missing.
#   scripts/install-deps.sh           the Linux build (compilers, libraries, Qt, Xvfb) and the
#                                     Debian package's checks (lintian, appstreamcli, xwininfo)
#   scripts/install-deps.sh windows   that and the Windows cross build: MinGW-w64 and Wine
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev rapidjson-dev
  libicu-dev
  qt6-base-dev qt6-translations-l10n libgl-dev fonts-wqy-microhei
  xvfb xauth
  lintian appstream x11-utils man-db file
)
# Installed with their recommended packages, as Wine was tried: the posix thread model compilers
# (std::thread) and Wine's 64-bit loader that runs the tests.
windows_packages=(mingw-w64 g++-mingw-w64-x86-64-posix wine64 wine)

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t base < <(missing "${packages[@]}")
windows=()
if [ "${1:-}" = windows ]; then
  mapfile -t windows < <(missing "${windows_packages[@]}")
fi
[ ${#base[@]} -eq 0 ] && [ ${#windows[@]} -eq 0 ] && exit 0

echo "Installing: ${base[*]} ${windows[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
if [ ${#base[@]} -gt 0 ]; then
  $sudo apt-get install -y -qq --no-install-recommends "${base[@]}" >/dev/null
fi
if [ ${#windows[@]} -gt 0 ]; then
  $sudo apt-get install -y -qq "${windows[@]}" >/dev/null
fi
