#!/usr/bin/env bash
# Installs what is missing, builds the release and opens the window on PATH (optional).
# The command line is built too: build-release/bin/trelomat-cli.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages >&2

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the two programs: the tests and benchmarks are test.sh's business.
cmake --build build-release -j"$(nproc)" --target trelomat trelomat-cli >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); use build-release/bin/trelomat-cli instead" >&2
    exit 1
fi
exec build-release/bin/trelomat "$@"
