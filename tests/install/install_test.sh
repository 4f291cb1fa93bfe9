#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree with the tools a desktop and
# a distribution use: the exact list of files, desktop-file-validate, appstreamcli, the man page
# through groff, the bash completion, and both installed programs starting.
# usage: install_test.sh BUILD_DIR WINDOW(ON|OFF) VERSION
set -euo pipefail
build=$1 window=$2 version=$3
app=invalid.trelomat.Trelomat
icon_sizes=(16 24 32 48 64 128 256)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in groff python3 bash; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.sh installs it)" >&2; exit 1; }
done
if [ "$window" = ON ]; then
    for tool in desktop-file-validate appstreamcli; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.sh installs it)" >&2; exit 1; }
    done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log" >&2; exit 1; }

# Exactly the programs and the files the desktop and the shell look for: no libraries, headers,
# tests or tools of the build.
expected=(usr/bin/trelomat-cli usr/share/bash-completion/completions/trelomat-cli
          usr/share/man/man1/trelomat-cli.1)
if [ "$window" = ON ]; then
    expected+=(usr/bin/trelomat usr/share/applications/$app.desktop
               usr/share/metainfo/$app.metainfo.xml)
    for size in "${icon_sizes[@]}"; do
        expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
    done
fi
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the expected list (< expected, > installed)"

bin=$root/usr/bin
for program in "$bin"/*; do
    [ -x "$program" ] || fail "$program is not executable"
    if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$program looks for libraries in the build folder"
    fi
done

# The usage text that a wrong command line prints, and the commands and options it names.
usage=$("$bin/trelomat-cli" 2>&1 >/dev/null || true)
mapfile -t commands < <(sed -nE 's/^( *usage:)? +trelomat-cli ([a-z]+).*/\2/p' <<<"$usage" | sort -u)
mapfile -t options < <(grep -oE -- '(^|[][ ,|])--?[a-z][a-z0-9-]*' <<<"$usage" | sed -E 's/^[][ ,|]//' | sort -u)
[ ${#commands[@]} -ge 4 ] && [ ${#options[@]} -ge 5 ] ||
    fail "could not read the commands and options from the usage text: $usage"

# --- the man page: groff finds nothing to warn about, and it names every command and option.
page=$root/usr/share/man/man1/trelomat-cli.1
warnings=$(groff -man -Tascii -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "EXIT STATUS" EXAMPLES; do
    grep -q "^$section\$" <<<"$text" || fail "the man page has no $section section"
done
grep -qF "Trelomat $version" <<<"$text" || fail "the man page does not give version $version"
for word in "${commands[@]}" "${options[@]}"; do
    grep -qE -- "(^|[^a-z0-9-])$word([^a-z0-9-]|\$)" <<<"$text" ||
        fail "the man page does not name $word"
done

# --- the bash completion offers every command and option of the usage text.
completion=$root/usr/share/bash-completion/completions/trelomat-cli
offered=$(bash -c '
    source "$1"
    complete -p trelomat-cli >/dev/null || exit 1
    words() { COMP_WORDS=(trelomat-cli "$@"); COMP_CWORD=$(($# )); _trelomat_cli; printf "%s\n" "${COMPREPLY[@]}"; }
    words ""
    words -
    for command in detect probe scan convert; do words "$command" -; done
' bash "$completion") || fail "the completion does not complete trelomat-cli"
for word in "${commands[@]}" "${options[@]}"; do
    grep -qxF -- "$word" <<<"$offered" || fail "the completion does not offer $word"
done

# --- the installed command line runs and knows its version.
if out=$("$bin/trelomat-cli" --version 2>&1); then
    grep -qF "$version" <<<"$out" || fail "trelomat-cli --version printed: $out"
else
    fail "trelomat-cli --version failed: $out"
fi

if [ "$window" = ON ]; then
    # --- the desktop entry.
    entry=$root/usr/share/applications/$app.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    for line in "Name=Trelomat" "Exec=trelomat %f" "Icon=$app" "Type=Application"; do
        grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
    done
    grep -qE '^Comment=.+' "$entry" || fail "the desktop entry has no English comment"
    grep -qE '^Comment\[pl\]=.+' "$entry" || fail "the desktop entry has no Polish comment"
    grep -qE '^Categories=.*AudioVideo;' "$entry" || fail "the desktop entry has no main category"

    # --- the AppStream metadata.
    metainfo=$root/usr/share/metainfo/$app.metainfo.xml
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metadata"; }
    for needle in "<release version=\"$version\"" "<launchable type=\"desktop-id\">$app.desktop<" \
        "<content_rating type=\"oars-1.1\"" "<screenshot type=\"default\">" "<summary>" "<description>"; do
        grep -qF -- "$needle" "$metainfo" || fail "the metadata has no $needle"
    done

    # --- the icons are PNG pictures of their theme folder's size.
    for size in "${icon_sizes[@]}"; do
        png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
        python3 - "$png" "$size" <<'PY' || fail "$png is not a ${size}x${size} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
size = int(sys.argv[2])
sys.exit(0 if data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (size, size) else 1)
PY
    done

    # --- the installed window program starts (on the offscreen platform) and keeps running
    # until it is stopped; its update check goes to a port where nothing listens.
    status=0
    HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen \
        TRELOMAT_UPDATE_URL=http://127.0.0.1:9/ timeout 3 "$bin/trelomat" >"$work/window.log" 2>&1 ||
        status=$?
    [ "$status" -eq 124 ] || { cat "$work/window.log" >&2; fail "trelomat ended with status $status at its start"; }
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "install tree OK"
