#!/usr/bin/env bash
# Drives the real trelomat window on the X server of tests/support/x11_session.sh as a person
# would, then checks the files on disk, the backups, the settings file, key pixels of a
# screenshot and a clean exit.
# usage: x11_session.sh e2e_test.sh TRELOMAT_BINARY
set -uo pipefail

binary=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/trelomat-e2e-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
expect_file() { # expect_file PATH EXPECTED-BYTES (printf format)
    local expected
    expected=$(printf "$2" | od -An -c)
    [ "$(od -An -c <"$1")" = "$expected" ] || fail "$1 holds $(od -An -c <"$1"), expected $expected"
}

for tool in xwd python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs it)"
done

# --- a home, settings, and an update server announcing another version ---
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/server/soft"
printf 'Wersja 9.0.0\r\nNowa wersja: <b>lepsza</b>\r\n' >"$work/server/soft/trelomat.txt"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/server" "$port" >"$work/http.log" 2>&1 &
pids+=($!)
export TRELOMAT_UPDATE_URL=http://127.0.0.1:$port
for _ in $(seq 50); do python3 -c "import urllib.request; urllib.request.urlopen('$TRELOMAT_UPDATE_URL/soft/trelomat.txt')" 2>/dev/null && break; sleep 0.1; done

# --- real-looking subtitle files ---
films=$work/filmy
mkdir -p "$films"
printf '[10][25]Ala ma kota ,a kot ?\r\n\r\n[47][60]{y:i}Koniec.\r\n' >"$films/a.txt"
python3 - "$films/a.avi" <<'PY'
import struct, sys
header = bytearray(128)
struct.pack_into("<i", header, 32, 40000)    # microseconds per frame: 25 fps
struct.pack_into("<i", header, 48, 135000)   # frames: 1:30:00
struct.pack_into("<ii", header, 64, 720, 576)
open(sys.argv[1], "wb").write(header)
PY
printf '{1}{1}23.976\n{100}{200}Tekst||drugi\n' >"$films/b.txt"
printf '00:01:02:Tekst ,x\n' >"$films/c.txt"
printf '[1][2]Tylko do odczytu\n' >"$films/ro.txt"
chmod a-w "$films/ro.txt"
cp1250=$(printf '\xbf\xf3\xb3w.txt') # "żółw" in Windows-1250
printf '[5][15]Zolw ,wolny\n' >"$films/$cp1250"
printf 'not subtitles\n' >"$films/notatki.txt"

# --- start the program on the directory ---
"$binary" "$films" >"$work/trelomat.log" 2>&1 &
app=$!
main=$(xdotool search --sync --limit 1 --name '^Trelomat Zorozoz ver' 2>/dev/null | head -1)
[ -n "$main" ] || fail "the main window did not appear"

# The announcement comes once a day: close its dialog with OK (box unticked: nothing stored).
dialog=""
for _ in $(seq 100); do
    dialog=$(xdotool search --limit 1 --name '^Nowa wersja trelomata$' 2>/dev/null | head -1)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || fail "the new-version dialog did not appear"
sleep 0.3
xdotool mousemove --window "$dialog" 91 388 click 1
sleep 0.5
xdotool search --name '^Nowa wersja trelomata$' >/dev/null 2>&1 &&
    xdotool search --onlyvisible --name '^Nowa wersja trelomata$' >/dev/null 2>&1 &&
    fail "the new-version dialog stayed open after OK"

press_enter_on() { # press_enter_on DIALOG: Enter closes the confirmation
    xdotool windowactivate --sync "$1" key --clearmodifiers Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Ustawienia zapisano$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "Enter did not close the confirmation"
}
click() { # click WINDOW X Y (client coordinates)
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}
click "$main" 428 545 # "Zaznacz wszystko"
click "$main" 24 274  # "Kowertuj format napisów na:" (target mDVD)
click "$main" 104 544 # "Utwórz kopie"
xdotool mousemove --window "$main" 250 450
sleep 0.3

# --- key pixels: banner, list colour, the red entry with an unknown rate ---
xwd -id "$main" -silent >"$work/shot.xwd" || fail "no screenshot"
read -r r g b < <(python3 "$here/xwd_pixels.py" "$work/shot.xwd" 470,515)
[ "$r $g $b" = "189 195 156" ] || fail "list background is $r $g $b, expected 189 195 156"
banner=$(python3 "$here/xwd_pixels.py" "$work/shot.xwd" 100,40 250,60 400,90 | sort -u | wc -l)
[ "$banner" -gt 1 ] || fail "the banner looks empty"
read -r r g b < <(python3 "$here/xwd_pixels.py" "$work/shot.xwd" 490,200)
[ "$r $g $b" = "27 52 57" ] || fail "window background is $r $g $b, expected 27 52 57"
red=$(python3 "$here/xwd_pixels.py" "$work/shot.xwd" --count-red 26,317,400,520)
[ "$red" -gt 10 ] || fail "no red entry for the files without a movie ($red red pixels)"

# --- a run that fails in the middle, then a second press ---
# b.txt was listed and ticked as a file; a directory in its place makes the run fail there,
# even for root. The error box names the file; Enter closes it.
rm "$films/b.txt"
mkdir "$films/b.txt"
click "$main" 51 545 # "Konwertuj"
box=$(xdotool search --sync --limit 1 --onlyvisible --name '^Trelomat Zorozoz$' 2>/dev/null | head -1)
[ -n "$box" ] || fail "no error box for the failing file"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
sleep 0.5
expect_file "$films/a.txt.bak" '[10][25]Ala ma kota ,a kot ?\r\n\r\n[47][60]{y:i}Koniec.\r\n'
expect_file "$films/c.txt" '00:01:02:Tekst ,x\n' # after the failing file: not reached
rmdir "$films/b.txt"
printf '{1}{1}23.976\n{100}{200}Tekst||drugi\n' >"$films/b.txt"
click "$main" 51 545 # "Konwertuj" again: on from the failing file
sleep 1

# --- the files on disk: each converted once, each backup the content from before ---
expect_file "$films/a.txt" '{25}{62}Ala ma kota, a kot?\r\n{117}{150}/Koniec.\r\n'
expect_file "$films/a.txt.bak" '[10][25]Ala ma kota ,a kot ?\r\n\r\n[47][60]{y:i}Koniec.\r\n'
expect_file "$films/b.txt" '{1}{1}23.976\r\n{100}{200}Tekst|drugi\r\n'
expect_file "$films/c.txt" '00:01:02:Tekst, x\r\n'
expect_file "$films/ro.txt" '[1][2]Tylko do odczytu\n'
expect_file "$films/$cp1250" '{12}{36}Zolw, wolny\r\n'
expect_file "$films/notatki.txt" 'not subtitles\n'
[ ! -e "$films/ro.txt.bak" ] || fail "the read-only file got a backup"
ls "$films" | grep -q '\$\$\$' && fail "a temporary copy was left: $(ls "$films")"

# --- the hidden menu: "Zapisz ustawienia", then Ctrl+S ---
settings=$XDG_CONFIG_HOME/Trelomat/Trelomat.ini
[ -f "$settings" ] || fail "the first start wrote no settings"
grep -q '^format=dword:0' "$settings" || fail "first-start settings: $(cat "$settings")"
xdotool mousemove --window "$main" 5 5
sleep 0.3
click "$main" 50 14 # Panel2, "Zapisz ustawienia"
confirm=$(xdotool search --sync --limit 1 --name '^Ustawienia zapisano$' 2>/dev/null | head -1)
[ -n "$confirm" ] || fail "no confirmation after saving from the menu"
grep -q '^format=dword:1' "$settings" || fail "the menu's save did not store format: $(cat "$settings")"
grep -q '^kopia=dword:1' "$settings" || fail "the menu's save did not store kopia"
press_enter_on "$confirm"

click "$main" 24 274 # untick format again, then save with Ctrl+S
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+s
confirm=$(xdotool search --sync --limit 1 --onlyvisible --name '^Ustawienia zapisano$' 2>/dev/null | head -1)
[ -n "$confirm" ] || fail "no confirmation after Ctrl+S"
grep -q '^format=dword:0' "$settings" || fail "Ctrl+S did not store format"
press_enter_on "$confirm"

# --- a command line through a linked folder ticks its file ---
ln -s "$films" "$work/skrot"
printf '[1][2]Przez ,skrot\n' >"$films/d.txt"
TRELOMAT_UPDATE_URL=http://127.0.0.1:1 "$binary" "$work/skrot/d.txt" >"$work/trelomat2.log" 2>&1 &
second=$!
pids+=("$second")
for _ in $(seq 100); do
    second_main=$(xdotool search --onlyvisible --pid "$second" --name '^Trelomat Zorozoz ver' 2>/dev/null | head -1)
    [ -n "$second_main" ] && break
    sleep 0.1
done
[ -n "$second_main" ] || fail "the second window did not appear"
sleep 0.5
click "$second_main" 51 545 # "Konwertuj": enabled only when d.txt is ticked
sleep 1
expect_file "$films/d.txt" '[1][2]Przez, skrot\r\n'
expect_file "$films/d.txt.bak" '[1][2]Przez ,skrot\n' # the old file, byte for byte
expect_file "$films/c.txt" '00:01:02:Tekst, x\r\n'
# The second window has done its part; the clean exit is checked on the first one below.
kill "$second"
wait "$second" 2>/dev/null

# --- a clean exit ---
# Alt+F4 asks the window manager to close the window, as a person would.
xdotool windowactivate --sync "$main" key alt+F4
for _ in $(seq 30); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/trelomat.log")"
grep -qi 'abort\|terminate' "$work/trelomat.log" && fail "the program printed: $(cat "$work/trelomat.log")"
echo "e2e: all checks passed"
