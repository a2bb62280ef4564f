#!/usr/bin/env bash
# Installs what is missing, builds fendra-editor and starts it on the demo characters laid beside
# it (build/dev/bin/user/savegames/characters/). Arguments go to fendra-editor, for example a
# folder of character files to open instead of the discovered saves.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cmake --build --preset dev -j "$(nproc)" --target fendra-cli fendra_demo
  cat >&2 <<'TEXT'
No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the editor's window cannot open here.
fendra-cli does the same work from a terminal, on the same demo characters:
  build/dev/bin/fendra-cli list                      the characters
  build/dev/bin/fendra-cli stats Aria                the nine statistics of one
  build/dev/bin/fendra-cli set Aria Stats.Gold 500   change a value and save
  build/dev/bin/fendra-cli --help                    everything else
TEXT
  exit 1
fi

cmake --build --preset dev -j "$(nproc)" --target fendra-editor fendra-cli
exec build/dev/bin/fendra-editor "$@"
