#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages

# The format check needs no build: it runs beside the configure and the compilers.
echo "Checking the formatting of the C++ sources"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror &
format_check=$!

build=${TRELOMAT_TEST_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
wait "$format_check"
