#!/bin/sh
# Runs a test program inside a private D-Bus session with its own unlocked
# gnome-keyring in a temporary folder, so that secret-tool reaches a real Secret
# Service and never the keyring of the person running the tests.
#   with-keyring.sh PROGRAM [ARGUMENT...]
# The program's exit status is passed on; the scratch folder and the daemon go.
set -u

me=with-keyring.sh
if [ $# -lt 1 ]; then
  echo "usage: $me PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$me: $tool is missing (./dev installs libsecret-tools, gnome-keyring, dbus-x11 and dbus-daemon)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kesk-keyring.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The bus and every service it starts on demand inherit this environment, so all
# that a keyring daemon writes lands in the scratch folder.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Nothing of an outer desktop session may be reached: not its keyring, not its
# agent, and no unlock prompt on its screen.
display=${DISPLAY-}
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY

dbus-run-session -- sh -c '
  me=with-keyring.sh
  display=$1
  shift
  log="$HOME/keyring.log"
  # The login keyring is made with this password and left unlocked.
  printf "%s" kesk-test | gnome-keyring-daemon --foreground --unlock --components=secrets >"$log" 2>&1 &
  daemon=$!
  stop_daemon() {
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
  }
  owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
  }
  tries=0
  until owned; do
    if ! kill -0 "$daemon" 2>/dev/null; then
      echo "$me: gnome-keyring-daemon ended before it served the keyring:" >&2
      cat "$log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "$me: gnome-keyring-daemon did not serve the keyring within 20 s" >&2
      cat "$log" >&2
      stop_daemon
      exit 1
    fi
    sleep 0.1
  done
  # One item stored, read and cleared proves that the default keyring exists and
  # is unlocked; a keyring that would prompt fails here instead of in a test. A
  # loaded machine makes the first answers of a new daemon slow: each gets the wait
  # the tests give secret-tool.
  probe=$(printf "%s" probe-value | timeout 120 secret-tool store --label "kesk probe" kesk-probe 1 2>&1 &&
    timeout 120 secret-tool lookup kesk-probe 1 2>&1 && timeout 120 secret-tool clear kesk-probe 1 2>&1)
  if [ "$probe" != probe-value ]; then
    echo "$me: the private keyring does not work: $probe" >&2
    cat "$log" >&2
    stop_daemon
    exit 1
  fi
  if [ -n "$display" ]; then
    DISPLAY=$display "$@"
  else
    "$@"
  fi
  status=$?
  stop_daemon
  exit $status
' with-keyring "$display" "$@"
