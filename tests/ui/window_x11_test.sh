#!/usr/bin/env bash
# Starts the window program on the X server of tests/support/x11_session.sh, checks its caption,
# client size and first-start settings file, saves with Ctrl+S and closes the confirmation with
# Enter, closes the window through the window manager and expects status 0.
# usage: x11_session.sh window_x11_test.sh TRELOMAT_BINARY
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The program's settings and its update check stay inside the test's own directory.
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" TRELOMAT_UPDATE_URL="http://127.0.0.1:9"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

caption="Trelomat Zorozoz ver. 1.3   powered by: Velbarn :)"
"$program" >"$work/out" 2>&1 &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Trelomat Zorozoz ver" | head -1)
fail() {
    echo "FAIL: $*"
    cat "$work/out"
    exit 1
}
[ -n "$window" ] || fail "no window titled '$caption'"
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "caption: $(xdotool getwindowname "$window")"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "496x592" ] || fail "client size $geometry, expected 496x592"

settings="$work/config/Trelomat/Trelomat.ini"
[ -f "$settings" ] || fail "no settings file at $settings after the first start"
grep -qx "sciezka=sz:$work/home" "$settings" || fail "first-start settings: $(cat "$settings")"

xdotool windowactivate --sync "$window"
confirmation="Ustawienia zapisano"
xdotool key --clearmodifiers ctrl+shift+s
sleep 0.5
! xdotool search --onlyvisible --name "$confirmation" >/dev/null || fail "Ctrl+Shift+S saved"
xdotool key --clearmodifiers ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$confirmation" | head -1)
[ -n "$dialog" ] || fail "Ctrl+S showed no confirmation"
xdotool windowactivate --sync "$dialog"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$confirmation" >/dev/null || break
    sleep 0.1
done
! xdotool search --onlyvisible --name "$confirmation" >/dev/null || fail "Enter left the confirmation open"

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after its window was closed"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS: caption, client size 496x592, first-start settings, Ctrl+S and Enter, status 0 after closing"
