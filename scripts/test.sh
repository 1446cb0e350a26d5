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
# The tests run as an unprivileged user when this script runs as root (as CI does): a test of
# a folder the program may not write means nothing to root. These run as root, after the rest:
# the tests of the private cupsd, as it writes their queues' output readable by root only; the
# password tests, as its login files are root's only; the frozen-server test, which starts a
# server of its own, as do the print filter's test and the manual pages' examples; the
# device-node test (mknod) and the test that a replaced file keeps its owner (chown).
# QUILLET_TEST_USER names the user (nobody by default).
test_user=${QUILLET_TEST_USER:-nobody}
server_tests='^((CupsQueues|QuilletPrintCups|PrivateCupsd|PasswordServer|FrozenServer)\.|FileSinkTest\.(DeviceNodes|RootReplacingAFileKeepsItsOwner)|filter_in_print_server$|manual_pages$)'
# Each ctest run's full log and console output are kept, and read at the end for the skipped
# tests and their reasons (listed in a file: the TSan suite runs in a pipeline's subshell).
mkdir -p build
test_logs=build/test-logs.list
: >"$test_logs"
keep_log() {  # dir label
  cp "$1/Testing/Temporary/LastTest.log" "$1.$2.LastTest.log" 2>/dev/null &&
    echo "$(basename "$1") $2=$1.$2" >>"$test_logs"
  return 0
}
run_ctest() {  # dir ctest-args... ; SERVER_TESTS=no leaves out the root run of the server tests
  local dir=$1; shift
  local rc=0
  if [ "$(id -u)" -ne 0 ]; then
    (cd "$dir" && ctest "$@") 2>&1 | tee "$dir.all.ctest.log" || rc=1
    keep_log "$dir" all
    return $rc
  fi
  as_test_user "$dir" ctest -E "$server_tests" "$@" 2>&1 | tee "$dir.$test_user.ctest.log" || rc=1
  keep_log "$dir" "$test_user"
  if [ "${SERVER_TESTS:-yes}" = yes ]; then
    echo "--- the print-server, password, frozen-server and device-node tests, as root"
    (cd "$dir" && ctest -R "$server_tests" "$@") 2>&1 | tee "$dir.root.ctest.log" || rc=1
    keep_log "$dir" root
  fi
  return $rc
}
as_test_user() {  # dir command... ; runs the command as the test user in the build folder
  local dir=$1; shift
  if [ "$(id -u)" -ne 0 ]; then (cd "$dir" && "$@"); return; fi
  local home
  home=$(mktemp -d /tmp/quillet-home.XXXXXX)
  # The comma locale is made once per build tree by the first test that needs it.
  mkdir -p "$dir/Testing/Temporary" "$dir/test-locales"
  chown -R "$test_user" "$home" "$dir/Testing" "$dir/test-locales"
  (cd "$dir" && setpriv --reuid="$test_user" --regid="$(id -g "$test_user")" --clear-groups \
     env HOME="$home" "$@")
  local rc=$?
  rm -rf "$home"
  return $rc
}

run_suite() {  # name build-dir cmake-args... ; ctest args from CTEST_ARGS, ninja targets from TARGETS
  local name=$1 dir=$2; shift 2
  echo "=== $name"
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  ninja -C "$dir" -j"$jobs" ${TARGETS:-} >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; return 1; }
  run_ctest "$dir" --output-on-failure -j"$jobs" ${CTEST_ARGS:-}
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
threaded_targets="test_print test_render test_pdf"
[ $app = ON ] && threaded_targets="$threaded_targets test_app"
# The threaded tests by their test names (the dialog's JobThreads.*, the engine's
# JobRunnerThreads.*, the highlighting worker's StylerThreads.*); the log must list every one
# of them, so a selection that silently misses some fails here.
TARGETS=$threaded_targets CTEST_ARGS="-R ^(JobThreads|JobRunnerThreads|StylerThreads|PreviewWorkerThreads|JobThreadsPdf|DeflateThreads)\." SERVER_TESTS=no \
  run_suite "threaded tests under TSan" build/tsan -DQUILLET_BUILD_APP=$app \
  -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=thread 2>&1 | tee build/tsan.test.log || status=1
threaded_expected=$(grep -hE "^TEST(_F)?\((JobRunnerThreads|StylerThreads|JobThreadsPdf|DeflateThreads)," \
  tests/print/*.cpp tests/render/*.cpp tests/pdf/*.cpp | wc -l)
[ $app = ON ] && threaded_expected=$((threaded_expected +
  $(grep -hE "^TEST(_F)?\((JobThreads|PreviewWorkerThreads)," tests/app/*.cpp | wc -l)))
threaded_run=$(grep -cE "Test +#[0-9]+: (JobThreads|JobRunnerThreads|StylerThreads|PreviewWorkerThreads|JobThreadsPdf|DeflateThreads)\." build/tsan.test.log || true)
echo "TSan ran $threaded_run of $threaded_expected threaded tests"
[ "$threaded_run" -eq "$threaded_expected" ] && [ "$threaded_run" -gt 0 ] || status=1

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "=== fuzzing (bounded)"
  if CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DQUILLET_FUZZ=ON -DQUILLET_BUILD_TESTS=OFF \
       -DQUILLET_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=address,undefined \
       >build/fuzz.configure.log 2>&1 &&
     ninja -C build/fuzz -j"$jobs" $(basename -s .cpp fuzz/*.cpp) >build/fuzz.build.log 2>&1; then
    # Each fuzzer starts from its corpus in fuzz/corpus/NAME and the corpus keeps what a run
    # finds, merged down to the smallest set with the same coverage (commit it when it grew).
    # An input that takes longer than the per-input bound is a finding, as a crash is.
    for f in fuzz/*.cpp; do
      name=$(basename "$f" .cpp)
      corpus=$root/fuzz/corpus/$name
      found=$(mktemp -d) merged=$(mktemp -d)
      mkdir -p "$corpus"
      if ! (cd "$found" && "$root/build/fuzz/$name" -max_total_time=${QUILLET_FUZZ_SECONDS:-30} \
              -timeout=${QUILLET_FUZZ_INPUT_SECONDS:-10} \
              -rss_limit_mb=2048 -artifact_prefix="$root/build/$name-" "$found" "$corpus" \
              >"$root/build/$name.log" 2>&1); then
        tail -n 40 "build/$name.log"; status=1
      else
        echo "$name: $(grep -E '^Done|#[0-9]+.*DONE' "build/$name.log" | tail -1)"
        if "$root/build/fuzz/$name" -merge=1 "$merged" "$corpus" "$found" \
             >"$root/build/$name.merge.log" 2>&1; then
          before=$(ls "$corpus" | wc -l)
          find "$corpus" -type f -delete
          cp "$merged"/* "$corpus"/ 2>/dev/null || true
          echo "$name: corpus $before -> $(ls "$corpus" | wc -l) inputs (fuzz/corpus/$name)"
        else
          tail -n 20 "build/$name.merge.log"; status=1
        fi
      fi
      rm -rf "$found" "$merged"
    done
  else
    tail -n 40 build/fuzz.configure.log build/fuzz.build.log; status=1
  fi
fi

# Every skip with its reason; a skip that only says the harness is stale fails the run.
mapfile -t logs <"$test_logs"
python3 scripts/test_report.py "${logs[@]}" || status=1

if [ $status -eq 0 ]; then echo "all test suites passed"; else echo "some test suites FAILED"; fi
exit $status
