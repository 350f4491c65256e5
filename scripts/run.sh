#!/usr/bin/env bash
# Builds qex6 and starts it from its program directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQEX_BUILD_GUI=ON -DQEX_BUILD_SOLVERS=ON -DQEX_BUILD_TESTS=ON -DQEX_BUILD_BENCH=ON
cmake --build build -j "$(nproc)" --target qex6_program qex6_functions
exec build/dist/qex6 "$@"
