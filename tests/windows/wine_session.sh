#!/usr/bin/env bash
# The Wine session of a Windows test run (or of a screenshot): an X display of its own (Xvfb), one
# Wine server kept for the whole run, the prefix brought up, and what the window needs of the
# prefix (session.reg): Chinese glyphs in the dialog font, and a virtual desktop, which draws
# title bars and spares the wait for a window manager at each window close.
#   wine_session.sh start   starts it; the display's name is written to $HOME/display
#   wine_session.sh stop    ends it
# HOME and WINEPREFIX say where (the test preset's). All output goes to $HOME/session.log: a
# server holding ctest's pipe would make ctest wait for it. FENDRA_SCREEN (WIDTHxHEIGHT) sizes the
# display and the desktop, 1024x768 by default; FENDRA_SESSION_REG names one more registry file to
# import (a screenshot's DPI).
set -u
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$HOME"
exec >>"$HOME/session.log" 2>&1 </dev/null
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
pidfile="$HOME/xvfb.pid"

stop() {
  wineserver -k
  wineserver -w
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null
    rm -f "$pidfile"
  fi
  rm -f "$HOME/display"
}

start() {
  stop
  # The first display number no other X server holds.
  local display=""
  for n in $(seq 90 190); do
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    Xvfb ":$n" -screen 0 "${FENDRA_SCREEN:-1024x768}x24" -nolisten tcp &
    echo $! >"$pidfile"
    # Until its socket is there, or it has given up (another server took the number first).
    while kill -0 "$(cat "$pidfile")" 2>/dev/null && [ ! -e "/tmp/.X11-unix/X$n" ]; do sleep 0.05; done
    if kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      display=":$n"
      break
    fi
  done
  if [ -z "$display" ]; then
    echo "no X display could be started"
    return 1
  fi
  echo "$display" >"$HOME/display"
  export DISPLAY=$display
  wineserver -p
  "$wine" wineboot
  "$wine" regedit /S "Z:${here//\//\\}\\session.reg"
  if [ -n "${FENDRA_SCREEN:-}" ]; then
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n' \
      "$FENDRA_SCREEN" >"$HOME/screen.reg"
    "$wine" regedit /S "Z:${HOME//\//\\}\\screen.reg"
  fi
  if [ -n "${FENDRA_SESSION_REG:-}" ]; then "$wine" regedit /S "Z:${FENDRA_SESSION_REG//\//\\}"; fi
  # The desktop the boot made has no virtual desktop yet: the session starts again with it.
  wineserver -k
  wineserver -w
  wineserver -p
  "$wine" wineboot
}

case "${1:-}" in
  start) start ;;
  stop) stop; exit 0 ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
