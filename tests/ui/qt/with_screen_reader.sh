#!/usr/bin/env bash
# Runs a Qt test program on a private X server with the assistive technology bus of a desktop up,
# so that Qt's accessibility is active as when a screen reader listens.
# Arguments: the bus launcher, then the program and its arguments.
set -euo pipefail
# xvfb-run -a takes the first free display from 99 on; two runs started together can both take it,
# so each run starts its search at a number of its own.
exec dbus-run-session -- xvfb-run -a -n $((100 + $$ % 20000)) bash -c '
  export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QUILLMARK_SCREEN_READER=1
  "$1" --launch-immediately &
  launcher=$!
  shift
  status=0
  "$@" || status=$?
  kill "$launcher" 2>/dev/null || true
  exit "$status"
' bash "$@"
