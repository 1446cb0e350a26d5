#!/usr/bin/env bash
# Runs every test: the normal build, the AddressSanitizer + UndefinedBehaviorSanitizer build,
# the ThreadSanitizer build of the threaded tests, and a short bounded fuzz run, with a
# private CUPS server for the tests that print to real queues.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${QUILLET_JOBS:-2}

have_qt() { [ -f /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6Config.cmake ] || [ -d /usr/lib/*/cmake/Qt6Widgets ]; }
app=OFF
have_qt && app=ON

# A private cupsd on a Unix socket under a temporary folder; stopped when this script ends.
if [ -x scripts/cupsd-private.sh ]; then
  export QUILLET_CUPS_DIR=$(mktemp -d /tmp/quillet-cups.XXXXXX)
  trap 'scripts/cupsd-private.sh stop "$QUILLET_CUPS_DIR" || true' EXIT
  scripts/cupsd-private.sh start "$QUILLET_CUPS_DIR"
  export CUPS_SERVER="$QUILLET_CUPS_DIR/cups.sock"
fi

status=0
run_suite() {  # name build-dir cmake-args... ; ctest args from CTEST_ARGS, ninja targets from TARGETS
  local name=$1 dir=$2; shift 2
  echo "=== $name"
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  ninja -C "$dir" -j"$jobs" ${TARGETS:-} >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; return 1; }
  (cd "$dir" && ctest --output-on-failure -j"$jobs" ${CTEST_ARGS:-})
}

mkdir -p build
run_suite "tests" build/main -DQUILLET_BUILD_APP=$app || status=1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CTEST_ARGS="-LE app" run_suite "tests under ASan+UBSan" build/asan -DQUILLET_BUILD_APP=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=address,undefined || status=1

# The suppressions cover only Qt's own hand-over of queued calls between threads.
export TSAN_OPTIONS=halt_on_error=1:suppressions=$root/tests/app/tsan.supp
threaded_targets=test_print
[ $app = ON ] && threaded_targets="$threaded_targets test_app"
TARGETS=$threaded_targets CTEST_ARGS="-R Threads" run_suite "threaded tests under TSan" build/tsan -DQUILLET_BUILD_APP=$app \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=thread || status=1

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "=== fuzzing (bounded)"
  if CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DQUILLET_FUZZ=ON -DQUILLET_BUILD_TESTS=OFF \
       -DQUILLET_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=address,undefined \
       >build/fuzz.configure.log 2>&1 &&
     ninja -C build/fuzz -j"$jobs" $(basename -s .cpp fuzz/*.cpp) >build/fuzz.build.log 2>&1; then
    for f in fuzz/*.cpp; do
      name=$(basename "$f" .cpp)
      corpus=fuzz/corpus/$name
      work=$(mktemp -d)
      [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
      if ! (cd "$work" && "$root/build/fuzz/$name" -max_total_time=${QUILLET_FUZZ_SECONDS:-30} \
              -rss_limit_mb=2048 "$work" >"$root/build/$name.log" 2>&1); then
        tail -n 40 "build/$name.log"; status=1
      else
        echo "$name: $(grep -E '^Done|#[0-9]+.*DONE' "build/$name.log" | tail -1)"
      fi
      rm -rf "$work"
    done
  else
    tail -n 40 build/fuzz.configure.log build/fuzz.build.log; status=1
  fi
fi

if [ $status -eq 0 ]; then echo "all test suites passed"; else echo "some test suites FAILED"; fi
exit $status
