#!/usr/bin/env bash
# Installs what is missing, builds, and starts QUORLIN connected to the receiver
# simulator. Usage: scripts/try.sh [ZELKAN|MORVID]
set -euo pipefail
model=${1:-ZELKAN}
case "$model" in
  ZELKAN|MORVID) ;;
  *) echo "usage: $0 [ZELKAN|MORVID]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
# The program and the recorder meet on the session bus; outside a desktop session they
# get one of their own.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session > /dev/null; then
  exec dbus-run-session -- "$0" "$model"
fi
"$root/scripts/install-deps.sh"
cmake --preset dev -S "$root" > /dev/null
# Only what runs here: the test suite is scripts/test.sh's business.
cmake --build --preset dev -j "$(nproc)" --target quorlin rxsim sonvira quorlin_help

bin="$root/build/dev/bin"
work="$root/build/dev/try-$model"
mkdir -p "$work"
link="$work/receiver"
"$bin/rxsim" --model "$model" --link "$link" --demo > "$work/rxsim.out" &
sim=$!
trap 'kill "$sim" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$link" ] && break
  sleep 0.1
done

# A working copy of the settings, pointed at the simulator's link and the recorder.
[ -f "$work/quorlin.ini" ] || sed -e "s|^device=.*|device=$link|" -e "/^\[Sonvira\]/,/^\[/ s|^program=.*|program=$bin/sonvira|" \
  "$root/resources/quorlin.ini" > "$work/quorlin.ini"
cp -n "$root/resources/COMMENTS.TXT" "$work/" 2> /dev/null || true
cd "$work"

# The recorder beside it: recordings and its command log in $work/recordings.
"$bin/sonvira" --dir "$work/recordings" > "$work/sonvira.out" 2>&1 &
recorder=$!
trap 'kill "$sim" 2> /dev/null || true; kill "$recorder" 2> /dev/null || true' EXIT
"$bin/quorlin" "$model"
