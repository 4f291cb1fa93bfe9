#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree with the tools a desktop and
# a distribution use: the exact list of files, desktop-file-validate, appstreamcli, the man pages
# through groff, the licence and changelog, the bash completion, both installed programs starting,
# and (where lintian is installed) the Debian package that cpack makes of it.
# usage: install_test.sh BUILD_DIR WINDOW(ON|OFF) VERSION
set -euo pipefail
build=$1 window=$2 version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
          usr/share/man/man1/trelomat-cli.1.gz
          usr/share/doc/trelomat/changelog.gz usr/share/doc/trelomat/copyright)
if [ "$window" = ON ]; then
    expected+=(usr/bin/trelomat usr/share/man/man1/trelomat.1.gz usr/share/applications/$app.desktop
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

# Whether a file is compressed as Debian ships documentation: gzip at its best compression,
# without the file's name or time.
debian_gzip() {
    python3 - "$1" <<'PY'
import sys
header = open(sys.argv[1], "rb").read(10)
sys.exit(0 if header[:3] == b"\x1f\x8b\x08" and header[3] & 0x08 == 0
         and header[4:8] == b"\0\0\0\0" and header[8] == 2 else 1)
PY
}

# render_man_page NAME SECTIONS...: the installed page NAME(1), checked with groff, as text.
render_man_page() {
    local name=$1 section
    shift
    local page=$root/usr/share/man/man1/$name.1.gz
    debian_gzip "$page" || fail "$name.1.gz is not compressed at best, without name and time"
    local warnings
    warnings=$(gzip -dc "$page" | groff -man -Tascii -ww -z 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $name(1): $warnings"
    page_text=$(gzip -dc "$page" | groff -man -Tascii -P-cbou 2>/dev/null)
    for section in "$@"; do
        grep -q "^$section\$" <<<"$page_text" || fail "$name(1) has no $section section"
    done
    grep -qF "Trelomat $version" <<<"$page_text" || fail "$name(1) does not give version $version"
}

# --- the man page of the command line names every command and option.
render_man_page trelomat-cli NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "EXIT STATUS" EXAMPLES
for word in "${commands[@]}" "${options[@]}"; do
    grep -qE -- "(^|[^a-z0-9-])$word([^a-z0-9-]|\$)" <<<"$page_text" ||
        fail "the man page of trelomat-cli does not name $word"
done

# --- the licence: the GPL's text in the source, Debian's machine-readable copyright installed.
grep -q "GNU GENERAL PUBLIC LICENSE" "$source_dir/LICENSE" &&
    grep -q "Version 3, 29 June 2007" "$source_dir/LICENSE" ||
    fail "LICENSE is not the GNU General Public License, version 3"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
    cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 ||
        fail "LICENSE differs from the GPL-3 text in /usr/share/common-licenses"
fi
copyright=$root/usr/share/doc/trelomat/copyright
for line in "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "Upstream-Name: Trelomat" "Files: *" "License: GPL-3+" \
    ' License version 3 can be found in "/usr/share/common-licenses/GPL-3".'; do
    grep -qxF -- "$line" "$copyright" || fail "the copyright file has no line: $line"
done
grep -qi "GPL-3.0-or-later" "$source_dir/README.md" || fail "README does not name the licence"

# --- the changelog: Debian's format, compressed, its newest entry this version.
changelog=$root/usr/share/doc/trelomat/changelog.gz
debian_gzip "$changelog" || fail "changelog.gz is not compressed at best, without name and time"
gzip -dc "$changelog" >"$work/changelog"
if command -v dpkg-parsechangelog >/dev/null; then
    parsed=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) || parsed="error: $parsed"
    [ "$parsed" = "$version" ] || fail "the changelog's newest version is not $version: $parsed"
else
    head -n1 "$work/changelog" | grep -qF "trelomat ($version) " ||
        fail "the changelog does not start with version $version"
fi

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
    # --- the window program's man page: its argument, its settings file and its update check.
    render_man_page trelomat NAME SYNOPSIS DESCRIPTION ARGUMENTS FILES "UPDATE CHECK" ENVIRONMENT
    for needle in PATH Trelomat.ini XDG_CONFIG_HOME TRELOMAT_UPDATE_URL \
        "Sprawdzaj aktualizacje przy starcie" sprawdzaj=dword:0 TRELOMAT_UPDATE_CHECK=OFF; do
        grep -qF -- "$needle" <<<"$page_text" || fail "trelomat(1) does not name $needle"
    done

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
        "<content_rating type=\"oars-1.1\"" "<screenshot type=\"default\">" "<summary>" "<description>" \
        "<project_license>GPL-3.0-or-later</project_license>"; do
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

# --- a build configured with BUILD_TESTING=OFF, as the README's install is, has no test or
# benchmark program among its targets.
cmake -S "$source_dir" -B "$work/no-tests" -DBUILD_TESTING=OFF -DTRELOMAT_WINDOW="$window" \
    >"$work/no-tests.log" 2>&1 || { cat "$work/no-tests.log" >&2; fail "BUILD_TESTING=OFF does not configure"; }
if targets=$(cmake --build "$work/no-tests" --target help 2>&1); then
    grep -qxF "... trelomat-cli" <<<"$targets" || fail "BUILD_TESTING=OFF lists no trelomat-cli: $targets"
    unwanted=$(grep -E '^\.\.\. .*(_tests|bench_|fuzz_|test_support|exit_probe)' <<<"$targets" || true)
    [ -z "$unwanted" ] || fail "BUILD_TESTING=OFF still has test or benchmark targets: $unwanted"
else
    fail "the BUILD_TESTING=OFF build lists no targets: $targets"
fi

# --- the Debian package: lintian finds no error and no warning, and the dependencies are the
# ones the programs use. Needs lintian and dpkg-shlibdeps; scripts/packages.sh installs both.
if command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    (cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
    deb=$(find "$work/package" -maxdepth 1 -name "trelomat_${version}_*.deb")
    if [ -n "$deb" ]; then
        # Infos (the tags marked I:) may stay; an error or a warning fails the test.
        lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
            { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }
        depends=$(dpkg-deb -f "$deb" Depends)
        recommends=$(dpkg-deb -f "$deb" Recommends)
        grep -qE '(^|, )libc6( |,|$)' <<<"$depends" ||
            fail "Depends does not come from the programs' libraries: $depends"
        grep -q libavformat <<<"$depends" && fail "Depends names libavformat: $depends"
        grep -qE '(^|, )libavformat[0-9]+(,|$)' <<<"$recommends" &&
            grep -qE '(^|, )bash-completion(,|$)' <<<"$recommends" ||
            fail "Recommends is not libavformat and bash-completion: $recommends"
        if [ "$window" = ON ]; then
            grep -qE '(^|, )fonts-liberation(,|$)' <<<"$depends" ||
                fail "Depends does not name fonts-liberation: $depends"
        fi
    else
        fail "cpack made no trelomat_${version}_*.deb: $(ls "$work/package")"
    fi
else
    echo "lintian or dpkg-shlibdeps is not installed: the Debian package is not checked" >&2
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "install tree OK"
