#!/usr/bin/env bash
# The setup runs no more compiles at once than the free memory holds, and never none.
set -eu
dev=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cores=$(nproc)
check() {
  local kb=$1 want=$2 got
  printf 'MemTotal:       99999999 kB\nMemFree:        1 kB\nMemAvailable:   %s kB\n' "$kb" >"$dir/meminfo"
  got=$(KESK_MEMINFO="$dir/meminfo" "$dev" build-jobs)
  if [ "$got" != "$want" ]; then
    echo "with $kb kB available: $got compiles at once, expected $want"
    exit 1
  fi
}
check 100 1
check 3200000 $(( cores < 2 ? cores : 2 ))
check 999999999 "$cores"
# Without a memory figure, the processors alone set it.
got=$(KESK_MEMINFO="$dir/none" "$dev" build-jobs)
[ "$got" = "$cores" ] || { echo "without meminfo: $got, expected $cores"; exit 1; }
