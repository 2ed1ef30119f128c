#!/usr/bin/env bash
# Builds and runs every test: a plain build, a build under AddressSanitizer
# with UBSan, and a ThreadSanitizer build of the threaded suites.
#   ./test.sh          all three
#   ./test.sh --quick  the plain build only
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$root/build/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs"
}

run_ctest() {
  local dir=$1; shift
  ctest --test-dir "$root/build/$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

echo "== plain build"
configure_and_build plain -DCMAKE_BUILD_TYPE=Debug
run_ctest plain

if ((quick)); then exit 0; fi

echo "== AddressSanitizer + UBSan build"
configure_and_build asan -DCMAKE_BUILD_TYPE=Debug -DROVANTA_SANITIZER=address
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  run_ctest asan

echo "== ThreadSanitizer build of the threaded suites"
configure_and_build tsan -DCMAKE_BUILD_TYPE=Debug -DROVANTA_SANITIZER=thread -DROVANTA_WITH_QT=OFF
# TSan maps its shadow at fixed addresses; full address-space randomisation
# on recent kernels collides with it, so the run disables randomisation.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  setarch "$(uname -m)" -R ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" --timeout 600 -L threaded
