#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux suites, the same
# under the sanitizers, then the Windows build (MinGW-w64) with its suites under Wine and the
# byte-for-byte comparison of a save written on both. Each stage reports its time.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_start=$SECONDS
stage() {  # stage NAME: reports the time of the stage that just ended
  echo "== stage '$1' took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

bash scripts/install-deps.sh windows
stage "install packages"

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
stage "Linux build"
# GUI tests run on Qt's offscreen platform: no display needed.
export QT_QPA_PLATFORM=offscreen
ctest --preset dev -j "$(nproc)" -LE kill
stage "Linux tests"
# fendra-cli `set` and `restore` killed at random points a few hundred times on a big save: every
# save and every listed backup must load, nothing lost. Alone, so that its time is its own.
ctest --preset dev -L kill --output-on-failure
stage "kill harness"

# The same suites once more under AddressSanitizer and UndefinedBehaviorSanitizer (no GUI).
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
stage "sanitizer build"
ctest --preset asan -j "$(nproc)" -LE kill
stage "sanitizer tests"

# Windows: the cross build, then its suites through Wine (console suites: no display needed).
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
stage "Windows build"
bash tests/windows/same_bytes.sh build/dev/bin/fendra-cli build/windows/bin/fendra-cli.exe
stage "Windows byte-for-byte"
ctest --preset windows -j "$(nproc)"
stage "Windows tests under Wine"

# The packages: the Debian package from the optimised build (the programs only: about a minute),
# checked with lintian and appstreamcli, the Windows zip from the Windows build, fendra-cli.exe run
# from the unpacked zip.
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
bash tests/packaging/check_packages.sh build/release build/windows
stage "packages"
