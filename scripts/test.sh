#!/usr/bin/env bash
# Installs what is missing, builds Quorvantel with assertions and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Optimised, with debug information and with assertions on (no NDEBUG), under
# AddressSanitizer and UndefinedBehaviorSanitizer: the first report stops the test
# program and fails its test (tests/opzioni_sanitizzatori.cpp holds their options).
# The build compiles and links every benchmark too (into build/bench-compilati), and
# runs none of them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DQV_SANITIZE=ON
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
