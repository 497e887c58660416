#!/bin/sh
# Runs a test program on an X server of its own. The suite's window tests share one
# server, and X answers "which window is under this point" and "where is the pointer"
# for all of them at once: a test that hovers the pointer over its own menu sees
# another program's window or pointer move whenever they run side by side.
#   own-display.sh PROGRAM [ARGUMENT...]
#   own-display.sh --screen 1366x768x24 PROGRAM [ARGUMENT...]
#   own-display.sh --screen 1366x768x24 --framed PROGRAM [ARGUMENT...]
# The program's exit status is passed on; the server goes with it. The screen is
# 1920 x 1080 unless --screen gives another. With --framed a window manager (openbox)
# frames the windows, as on a person's desktop; the program finds its process id in
# KESK_WINDOW_MANAGER_PID, to hold it and let it go.
set -u

me=own-display.sh
screen=1920x1080x24
framed=
if [ $# -ge 2 ] && [ "$1" = "--screen" ]; then
  screen=$2
  shift 2
fi
if [ $# -ge 1 ] && [ "$1" = "--framed" ]; then
  framed=yes
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $me [--screen WIDTHxHEIGHTxDEPTH] [--framed] PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "$me: Xvfb is missing (./dev installs xvfb)" >&2
  exit 1
fi
if [ -n "$framed" ] && ! command -v openbox >/dev/null 2>&1; then
  echo "$me: openbox is missing (./dev installs openbox)" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kesk-display.XXXXXX") || exit 1
server=
manager=
cleanup() {
  [ -n "$manager" ] && kill -CONT "$manager" 2>/dev/null && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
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

# The window manager reads its settings from the scratch folder, never from the home
# folder of the person running the tests; it says it has taken the screen through a
# second pipe, and only then does the program start, so that it sees a managed screen.
if [ -n "$framed" ]; then
  mkfifo "$scratch/managed" || exit 1
  DISPLAY=":$number" HOME="$scratch" XDG_CONFIG_HOME="$scratch" \
    openbox --sm-disable --startup "sh -c 'echo managed >$scratch/managed'" >"$scratch/manager-log" 2>&1 &
  manager=$!
  if [ -z "$(timeout 30 head -n 1 "$scratch/managed")" ]; then
    echo "$me: openbox did not start:" >&2
    cat "$scratch/manager-log" >&2
    exit 1
  fi
  export KESK_WINDOW_MANAGER_PID=$manager
fi

DISPLAY=":$number" "$@"
