#!/usr/bin/env bash
# Installs what is missing, builds the release and runs the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages >&2

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
exec build-release/bin/trelomat-cli "$@"
