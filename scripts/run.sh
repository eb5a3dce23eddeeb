#!/usr/bin/env bash
# Installs what is missing, builds Quorvantel (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
cmake --build build-release -j"$(nproc)" --target quorvantel
exec build-release/bin/quorvantel "$@"
