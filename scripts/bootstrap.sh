#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for this project and builds it into build/.
#   scripts/bootstrap.sh                  install the packages that are missing, configure, build the
#                                         programs, the engine, the installation data and documents
#   scripts/bootstrap.sh --tests          the same, and the test programs, benchmarks and developer tools
#   scripts/bootstrap.sh --packages-only  install every package the checks need (CI's stages too), nothing else
# Compilation goes through ccache, so a second build or another checkout of the same sources is quick.
# Environment: BUILD_DIR (default build), JOBS (default: number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the programs needs; what the tests, benchmarks and CI's stages add.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev
  qt6-svg-dev libqt6sql6-sqlite fonts-dejavu-core ccache)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev qt6-base-private-dev xvfb xauth poppler-utils parallel)
CI_PACKAGES=(clang libclang-rt-14-dev)
case "${1:-}" in
  --tests) PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  --packages-only) PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CI_PACKAGES[@]}") ;;
  *) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
esac
# What the package checks add: man for the manual page test; lintian and the desktop entry and AppStream
# validators for CI's package stage.
case "${1:-}" in --tests | --packages-only) PACKAGES+=(man-db) ;; esac
[ "${1:-}" != "--packages-only" ] || PACKAGES+=(lintian desktop-file-utils appstream)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}" >&2
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # debconf's notice that it delays configuring (apt-utils is not installed) is no news; errors still show.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" 2> >(grep -v '^debconf: delaying' >&2) >/dev/null
fi

[ "${1:-}" = "--packages-only" ] && exit 0
TARGETS=(all)
[ "${1:-}" = "--tests" ] && TARGETS+=(tarnsize_checks)

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# The compiler cache keys on paths below this checkout relative to it, so a fresh clone elsewhere hits it.
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]}"
