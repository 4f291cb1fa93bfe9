#!/usr/bin/env bash
# Draws the banner, the button images and the desktop icons anew into resources/ (commit what changed).
# Uses the project's build directory (default build/) to build the drawing tool.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target trelomat-artwork -j2 >/dev/null
mkdir -p resources/buttons resources/icons
"$build/bin/trelomat-artwork" resources
echo "Artwork written to resources/banner.jpg, resources/buttons/ and resources/icons/"
