#!/bin/sh
# Runs a Windows program under Wine on the X display of the test run's Wine session
# (wine_session.sh), when there is one.
if [ -f "$HOME/display" ]; then
  display=$(cat "$HOME/display")
  [ -e "/tmp/.X11-unix/X${display#:}" ] && export DISPLAY="$display"
fi
exec /usr/lib/wine/wine64 "$@"
