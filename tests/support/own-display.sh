#!/bin/sh
# Runs a test program on an X server of its own. The suite's window tests share one
# server, and X answers "which window is under this point" and "where is the pointer"
# for all of them at once: a test that hovers the pointer over its own menu sees
# another program's window or pointer move whenever they run side by side.
#   own-display.sh PROGRAM [ARGUMENT...]
#   own-display.sh --screen 1366x768x24 PROGRAM [ARGUMENT...]
# The program's exit status is passed on; the server goes with it. The screen is
# 1920 x 1080 unless --screen gives another.
set -u

me=own-display.sh
screen=1920x1080x24
if [ $# -ge 2 ] && [ "$1" = "--screen" ]; then
  screen=$2
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: $me [--screen WIDTHxHEIGHTxDEPTH] PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "$me: Xvfb is missing (./dev installs xvfb)" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kesk-display.XXXXXX") || exit 1
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server picks a free display itself and writes its number once it takes
# connections, so two of these never race for one number.
mkfifo "$scratch/ready" || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/ready" >"$scratch/log" 2>&1 &
server=$!
number=$(timeout 30 head -n 1 "$scratch/ready")
if [ -z "$number" ]; then
  echo "$me: Xvfb did not start:" >&2
  cat "$scratch/log" >&2
  exit 1
fi

DISPLAY=":$number" "$@"
