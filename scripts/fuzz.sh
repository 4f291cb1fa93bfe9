#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in their own folder and runs each one from its seed
# corpus in tests/fuzz/ for TRELOMAT_FUZZ_SECONDS (60) seconds. The first crash or broken property
# fails the run; the input that caused it is kept in <build>/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${TRELOMAT_FUZZ_SECONDS:-60}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELOMAT_FUZZ=ON \
    "${launcher[@]}"
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

mkdir -p "$build/findings"
for target in "$build"/bin/fuzz_*; do
    name=$(basename "$target")
    # New inputs go to a scratch corpus, so the seeds in the tree stay as they are.
    corpus=$(mktemp -d)
    echo "Fuzzing $name for $seconds s"
    status=0
    "$target" "$corpus" "tests/fuzz/$name" -max_total_time="$seconds" -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name-" 2>"$build/$name.log" ||
        status=$?
    rm -rf "$corpus"
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::(number_of_executed_units|average_exec_per_sec)' \
        "$build/$name.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$build/$name.log"
        echo "$name found a fault; the input is in $build/findings/" >&2
        exit 1
    fi
done
