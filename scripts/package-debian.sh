#!/usr/bin/env bash
# Makes dist/fendra-editor_<version>_<arch>.deb for Debian and Ubuntu: fendra-editor, fendra-cli,
# data.ini and data_.ini in /usr/lib/fendra-editor, links in /usr/bin, the desktop entry and its
# icons, the AppStream metadata, the manual pages, copyright and changelog. The programs are
# stripped as they are packaged. tests/packaging/check_debian.sh checks the result with lintian.
#
#   bash scripts/package-debian.sh               from an optimised build (build/release)
#   bash scripts/package-debian.sh BUILD_FOLDER  from a build folder configured already
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-}"
if [ -z "$build" ]; then
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target fendra-editor fendra-cli fendra_package_files
  build=build/release
fi
mkdir -p dist
(cd "$build" && cpack -G DEB >/dev/null)
rm -rf dist/_CPack_Packages
deb=$(ls -t dist/fendra-editor_*.deb | head -1)
echo "$deb"
