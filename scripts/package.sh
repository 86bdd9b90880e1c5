#!/usr/bin/env bash
# Builds the packages users install: the Debian package from the release build
# (build/release/sorami_<version>_amd64.deb) and the Windows installer and portable zip from the
# mingw build (build/mingw/sorami-<version>-win64.exe and .zip), each after building what it holds,
# so a fresh checkout packages as well as a used one. Prints the packages' paths.
#
#   scripts/package.sh [deb|windows|all]    (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
case $what in
  deb | windows | all) ;;
  *) echo "usage: scripts/package.sh [deb|windows|all]" >&2; exit 2 ;;
esac

if [[ $what != windows ]]; then
  scripts/setup.sh --target sorami_package_contents release
  cpack --preset package >build/release/cpack.log || { cat build/release/cpack.log; exit 1; }
  ls build/release/sorami_*.deb
fi
if [[ $what != deb ]]; then
  scripts/setup.sh --target sorami_package_contents mingw
  cpack --preset package-windows >build/mingw/cpack.log || { cat build/mingw/cpack.log; exit 1; }
  ls build/mingw/sorami-*-win64.exe build/mingw/sorami-*-win64.zip
fi
