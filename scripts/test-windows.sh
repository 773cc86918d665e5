#!/usr/bin/env bash
# Builds the plugin, the simulator and the unit tests for 32-bit Windows with
# mingw-w64 (cmake/mingw-i686.cmake) and runs them under Wine: the unit tests
# and the scripts of tests/windows (the plugin DLL in vexa-sim on the sample
# tree). The database tests and the scenarios are Linux's: there is no
# database connector for this target. Exits with the tests' status.
#
#   scripts/test-windows.sh [CTEST-ARGUMENTS...]
#
# VEXA_WINDOWS_BUILD_DIR chooses the build folder (default build-ci-win); the
# Wine prefix lives in its "wine" folder.
# A warning in the project's own code fails the build (VEXA_WERROR=OFF lets
# it pass).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXA_WINDOWS_BUILD_DIR:-$repo/build-ci-win}
jobs=${VEXA_JOBS:-$(nproc 2>/dev/null || echo 2)}

"$repo/scripts/setup.sh"

cmake -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_WERROR="${VEXA_WERROR:-ON}"
cmake --build "$build" -j "$jobs"

# A Wine prefix of the build's own, quiet, without a display and without the
# .NET and HTML engine installers it would offer on its first start.
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# The prefix's server ends with this script (it is this prefix's only).
trap 'wineserver -k 2>/dev/null || true' EXIT
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "test-windows: creating the Wine prefix"
  wineboot --init </dev/null
  wineserver -w
fi

ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
