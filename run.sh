#!/usr/bin/env bash
# Installs what is missing, builds both programs and the simulated receiver,
# and starts rovanta.
#   ./run.sh                   release 1.4.2 beside a simulated receiver
#   ./run.sh 1.3.6             the earlier release beside a simulated receiver
#   ./run.sh --no-sim [1.3.6]  the program alone, for a real receiver
# The simulated receiver answers on a pseudo-terminal published as a COM
# port in work/com (ROVANTA_COM_DIR); its name is printed before the program
# starts. It stops when the program ends. The program keeps recvcfg.ini in
# its current directory, so it runs in work/, a folder git ignores.
set -euo pipefail
# A relative ROVANTA_COM_DIR is meant from the folder the command was typed
# in; the program runs in work/, so make it absolute before leaving.
if [[ -n ${ROVANTA_COM_DIR:-} && $ROVANTA_COM_DIR != /* ]]; then
  export ROVANTA_COM_DIR=$PWD/$ROVANTA_COM_DIR
fi
cd "$(dirname "$0")"
root=$PWD
build=${ROVANTA_BUILD_DIR:-$root/build/run}

usage() { echo "usage: $0 [--no-sim] [1.3.6]" >&2; }

program=rovanta
simulate=true
for argument in "$@"; do
  case $argument in
    --no-sim) simulate=false ;;
    1.3.6) program=rovanta-1.3.6 ;;
    *) usage; exit 2 ;;
  esac
done

scripts/install-deps.sh
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target rovanta rovanta-1.3.6 receiver-sim

mkdir -p "$root/work"
cd "$root/work"
if ! $simulate; then
  exec "$build/app/$program"
fi

export ROVANTA_COM_DIR=$root/work/com
mkdir -p "$ROVANTA_COM_DIR"
# Links left by a simulator that could not clean up point nowhere.
find "$ROVANTA_COM_DIR" -maxdepth 1 -xtype l -delete

names=$(mktemp)
"$build/tools/receiver-sim/receiver-sim" --dir "$ROVANTA_COM_DIR" >"$names" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null; rm -f "$names"' EXIT

for _ in $(seq 100); do
  [[ -s $names ]] && break
  kill -0 "$simulator" 2>/dev/null || { echo "the simulated receiver did not start" >&2; exit 1; }
  sleep 0.05
done
[[ -s $names ]] || { echo "the simulated receiver gave no port name" >&2; exit 1; }
echo "Simulated receiver on $(head -n 1 "$names"): choose it in the port list and open it."

"$build/app/$program"
