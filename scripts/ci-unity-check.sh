#!/usr/bin/env bash
# CI: no two files of a unity-built library (tarnsize_core, tarnsize_desktop, tarnsize_cli_commands)
# share a private name, whatever batches the files fall into. Each such library is compiled as a single
# batch (cmake/UnityBuild.cmake, TARNSIZE_UNITY_BATCH_SIZE=0), so that every two of its files meet in one
# translation unit; a clash fails with "redefinition of ..." naming both files. Compiled without
# optimisation or debug information: only whether it compiles matters.
#   scripts/ci-unity-check.sh          (after scripts/bootstrap.sh --packages-only)
# Environment: BUILD_DIR (default build-unity), JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-unity}
JOBS=${JOBS:-2}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
configured=$(cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=UnityCheck -DCMAKE_CXX_FLAGS_UNITYCHECK=-O0 \
  -DCMAKE_C_FLAGS_UNITYCHECK=-O0 -DTARNSIZE_UNITY_BATCH_SIZE=0 "${LAUNCHER[@]}" 2>&1) || { echo "$configured" >&2; exit 1; }
# The unity-built libraries, as the check found them (a new one is checked as soon as it exists).
mapfile -t targets < <(sed -n 's/^-- Unity batch size of \([^:]*\): 0$/\1/p' <<<"$configured")
[ ${#targets[@]} -gt 0 ] || { echo "ci-unity-check: no unity-built target found" >&2; exit 1; }
echo "ci-unity-check: ${targets[*]}, each as one batch" >&2
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"
echo "ci-unity-check: no two files of a unity-built library share a private name" >&2
