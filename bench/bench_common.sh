# What the benchmark scripts share; sourced by them from the project's top folder.

# Installs the Debian packages a benchmark needs that are not there (the peers it measures
# against are needed only by the benchmarks, never by the tests).
need_packages() {  # package...
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if ((${#missing[@]})); then
    apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
      --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Builds targets of the release build in build/bench (no tests, no dialog).
build_bench() {  # target...
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_TESTS=OFF \
    -DQUILLET_BUILD_APP=OFF >/dev/null
  ninja -C build/bench -j"${QUILLET_JOBS:-2}" "$@" >/dev/null
}

# The corpus of real source text: the system headers, ASCII only, repeated to size.
make_header_text() {  # bytes out
  local bytes=$1 out=$2
  : >"$out"
  while [ "$(stat -c %s "$out")" -lt "$bytes" ]; do
    find /usr/include -name '*.h' -size -200k -print0 | sort -z | xargs -0 cat |
      LC_ALL=C tr -cd '\11\12\40-\176' >>"$out" || true
  done
  truncate -s "$bytes" "$out"
}
