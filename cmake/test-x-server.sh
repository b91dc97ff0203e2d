#!/usr/bin/env bash
# A private X server (Xvfb) for the tests that run programs on a real X server. Under ctest
# one server serves the whole run (the fixture tests XvfbStart and XvfbStop,
# cmake/TestXServer.cmake); it takes a display number no other server holds and listens on
# no network port, so a user's own display is never touched.
#
#   test-x-server.sh start FILE        starts the server; FILE then names its display and process
#   test-x-server.sh stop FILE         stops the server FILE names
#   test-x-server.sh run FILE CMD...   runs CMD on that server with Qt's xcb platform
#                                      (QV_TEST_PLATFORM=xcb); without FILE, or with FILE "-",
#                                      on a server of its own
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 start|stop|run FILE [COMMAND...]" >&2; exit 2; }
action=$1
file=$2
shift 2

start() {
  command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/deps.sh" >&2; exit 1; }
  [ ! -f "$file" ] || stop  # left by a run that was interrupted
  local number_file=$file.number
  rm -f "$number_file"
  # -displayfd: the server takes the first free display number and writes it once it
  # accepts connections. Its output goes to a log, so ctest does not wait for it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3> "$number_file" < /dev/null > "$file.log" 2>&1 &
  local pid=$! deadline=$((SECONDS + 20))
  until [ -s "$number_file" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ $SECONDS -gt $deadline ]; then
      kill "$pid" 2>/dev/null || true
      echo "Xvfb did not start:" >&2
      cat "$file.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  printf 'DISPLAY=:%s\nPID=%s\n' "$(tr -d '\n' < "$number_file")" "$pid" > "$file"
  rm -f "$number_file"
}

stop() {
  [ -f "$file" ] || return 0
  local pid
  pid=$(sed -n 's/^PID=//p' "$file")
  # Only the server this file started, should the number have been reused since.
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  fi
  rm -f "$file" "$file.log"
}

case $action in
  start) start ;;
  stop) stop ;;
  run)
    [ $# -ge 1 ] || { echo "run: no command" >&2; exit 2; }
    own=""
    if [ "$file" = - ] || [ ! -f "$file" ]; then
      file=$(mktemp -u "${TMPDIR:-/tmp}/qv-x-server.XXXXXX")
      own=1
      trap stop EXIT
      start
    fi
    display=$(sed -n 's/^DISPLAY=//p' "$file")
    unset WAYLAND_DISPLAY
    export DISPLAY=$display QT_QPA_PLATFORM=xcb QV_TEST_PLATFORM=xcb
    [ -n "$own" ] || exec "$@"
    "$@"
    ;;
  *) echo "unknown action: $action" >&2; exit 2 ;;
esac
