#!/usr/bin/env bash
# Installs what is missing, builds Quorvantel (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF -DQV_SANITIZE=OFF
cmake --build build-release -j"$(nproc)" --target quorvantel crea_archivio
# The application folder named by QUORVANTEL_HOME gets an empty archive and the user
# guide when it has none (the build makes both next to the executable; the program
# makes neither).
if [[ -n "${QUORVANTEL_HOME:-}" ]]; then
  build-release/bin/crea_archivio "$QUORVANTEL_HOME"
  if [[ ! -e "$QUORVANTEL_HOME/guida.pdf" ]]; then
    cp build-release/bin/guida.pdf "$QUORVANTEL_HOME/guida.pdf"
  fi
fi
exec build-release/bin/quorvantel "$@"
