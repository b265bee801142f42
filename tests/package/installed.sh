#!/usr/bin/env bash
# The Debian package made from the build tree, unpacked into a scratch root: its menu
# entries, MIME types and metadata validate, and the installed program, started from a folder
# without quorlin.ini, takes the installed defaults into the user's configuration folder
# and talks to the installed simulator.
#
#   installed.sh <build dir> <cpack>
set -euo pipefail
build=$1
cpack=$2
scratch=$(mktemp -d)
sim=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2> /dev/null || true
  [ -n "$sim" ] && kill "$sim" 2> /dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$scratch"/*.log; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}
# Waits for a condition, at most 30 s.
await() {
  for _ in $(seq 300); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
  || fail "cpack could not make the package"
debs=("$scratch"/out/quorlin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single quorlin_*.deb"
deb=${debs[0]}
# dpkg-shlibdeps found what the programs link; the SVG plugin is named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6serialport6 libqt6dbus6 libsndfile1 libasound2 libqt6svg6; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p: $depends"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
for f in quorlin rxsim sonvira; do
  [ -x "$root/usr/bin/$f" ] || fail "usr/bin/$f missing"
done
for f in quorlin/quorlin.ini quorlin/COMMENTS.TXT quorlin/help/quorlin/index.html quorlin/help/brindal/index.html; do
  [ -f "$share/$f" ] || fail "usr/share/$f missing"
done
grep -qx "program=sonvira" "$share/quorlin/quorlin.ini" || fail "the installed settings do not name the installed recorder"
[ "$(grep -cx "program=sonvira" "$share/quorlin/quorlin.ini")" = 1 ] ||
  fail "the installed settings name the recorder for more than the Sonvira section (the hit command too)"

entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 2 ] || fail "expected a menu entry per model, found ${#entries[@]}"
desktop-file-validate "${entries[@]}" > "$scratch/validate.log" 2>&1 || fail "desktop-file-validate"
metainfo=$share/metainfo/com.kelvad.Quorlin.metainfo.xml
appstreamcli validate --no-net "$metainfo" > "$scratch/appstream.log" 2>&1 || fail "appstreamcli validate"
for entry in "${entries[@]}"; do
  id=$(basename "$entry")
  grep -q "<launchable type=\"desktop-id\">$id</launchable>" "$metainfo" || fail "$id is not a launchable"
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$root/usr/bin/${exec%% *}" ] || fail "$id starts ${exec%% *}, which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$id: no scalable icon $icon"
  [ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$id: no 48x48 icon $icon"
done
models=$(sed -n 's/^Exec=quorlin \([A-Z]*\) %F$/\1/p' "${entries[@]}" | sort | tr '\n' ' ')
[ "$models" = "MORVID ZELKAN " ] || fail "the entries start '$models' (each: quorlin <model> %F)"

# The document kinds and the desktop file are registered types, and both entries take
# them: a file manager opens them with QUORLIN.
mime=$share/mime/packages/com.kelvad.Quorlin.xml
[ -f "$mime" ] || fail "usr/share/mime/packages/com.kelvad.Quorlin.xml missing"
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" > "$scratch/mime.log" 2>&1 || fail "update-mime-database refused the types"
for pair in memory:mem search:sch pass:pss automode:aut desktop:dsk; do
  type=application/x-quorlin-${pair%%:*}
  grep -q ":$type:\*\.${pair##*:}\$" "$scratch/mime/globs2" || fail "*.${pair##*:} is not registered as $type"
  for entry in "${entries[@]}"; do
    grep -q "^MimeType=\(.*;\)\?$type;" "$entry" || fail "$(basename "$entry") does not take $type"
  done
done

# The installed simulator on a pseudo-terminal, logging what it receives.
link=$scratch/receiver
"$root/usr/bin/rxsim" --model ZELKAN --link "$link" --verbose > "$scratch/rxsim-out.log" 2> "$scratch/rxsim.log" &
sim=$!
await '[ -e "$link" ]' || fail "the simulator made no link"
# The defaults name the first serial port, which a test never opens: this scratch
# installation points them at the simulator instead.
sed -i "s|^device=.*|device=$link|" "$share/quorlin/quorlin.ini"

home=$scratch/home
start=$scratch/start
mkdir -p "$home" "$start"
user=$home/config/quorlin
(cd "$start" && exec env HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/quorlin" ZELKAN > "$scratch/quorlin.log" 2>&1) &
program=$!
# The receiver start-up ends with the status query.
await 'grep -q "> RX<CR>" "$scratch/rxsim.log"' || fail "the installed program did not talk to the simulator"
kill -0 "$program" 2> /dev/null || fail "the installed program ended"
cmp -s "$share/quorlin/quorlin.ini" "$user/quorlin.ini" || fail "the defaults were not copied to $user"
cmp -s "$share/quorlin/COMMENTS.TXT" "$user/COMMENTS.TXT" || fail "the comments were not copied to $user"

kill -TERM "$program"
status=0
wait "$program" || status=$?
program=""
[ "$status" -eq 0 ] || fail "the program ended with $status"
# Its desktop file goes beside its settings, not into the folder it was started from.
[ -f "$user/quorlin.dsk" ] || fail "no quorlin.dsk in $user"
[ -z "$(ls -A "$start")" ] || fail "files left in the start folder: $(ls -A "$start")"
echo "package installs, validates and starts: ${deb##*/}"
