#!/usr/bin/env bash
# Installs what is missing, builds the release and opens the window on PATH (optional).
# The command line is built too: build-release/bin/trelomat-cli. With no display only the
# command line is built.
set -euo pipefail
# PATH is taken from where the script was called, before it changes into its own folder.
if [ $# -gt 0 ] && [[ $1 != /* ]]; then
    set -- "$PWD/$1" "${@:2}"
fi
cd "$(dirname "$0")"

display=yes
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty): building only the command line" >&2
    display=no
fi

source scripts/packages.sh
ensure_packages >&2

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the programs: the tests and benchmarks are test.sh's business.
if [ "$display" = no ]; then
    cmake --build build-release -j"$(nproc)" --target trelomat-cli >/dev/null
    echo "run.sh: the window needs a display; use build-release/bin/trelomat-cli instead" >&2
    exit 1
fi
cmake --build build-release -j"$(nproc)" --target trelomat trelomat-cli >/dev/null
exec build-release/bin/trelomat "$@"
