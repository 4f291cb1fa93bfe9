#!/usr/bin/env bash
# usage: x11_session.sh COMMAND [ARG...]
# Runs COMMAND under its own X server (Xvfb, on a display number the server picks) with a window
# manager (openbox), with DISPLAY set, and stops both afterwards. COMMAND's status is the result.
# Exits 77, CTest's skip code, when Xvfb is not installed; anything else missing is a failure.
set -uo pipefail

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed, no X server can start" >&2; exit 77; }
for tool in openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (./test.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/trelomat-x11-XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    cat "$work"/*.log >&2 2>/dev/null
    exit 1
}

# The server writes the display number it chose to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.1; done
[ -e "$work/ready" ] || fail "openbox did not start"

"$@"
