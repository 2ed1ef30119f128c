#!/usr/bin/env bash
# Installs what is missing, builds both programs and starts rovanta.
#   ./run.sh           release 1.4.2
#   ./run.sh 1.3.6     the earlier release
# The program keeps recvcfg.ini in its current directory, so it runs in
# work/, a folder git ignores, never in the source tree itself.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build=${ROVANTA_BUILD_DIR:-$root/build/run}

program=rovanta
case "${1:-}" in
  "") ;;
  1.3.6) program=rovanta-1.3.6 ;;
  *) echo "usage: $0 [1.3.6]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target rovanta rovanta-1.3.6

mkdir -p "$root/work"
cd "$root/work"
exec "$build/app/$program"
