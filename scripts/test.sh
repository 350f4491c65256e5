#!/usr/bin/env bash
# Builds and runs every test: a normal build, then a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer that also runs the fuzz targets briefly.
# Both builds treat a compiler warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEX_WERROR=ON \
  -DQEX_BUILD_GUI=ON -DQEX_BUILD_SOLVERS=ON -DQEX_BUILD_TESTS=ON -DQEX_BUILD_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE fuzz

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQEX_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQEX_SANITIZE=ON -DQEX_FUZZ=ON -DQEX_BUILD_BENCH=OFF \
  -DQEX_BUILD_GUI=ON -DQEX_BUILD_SOLVERS=ON -DQEX_BUILD_TESTS=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
