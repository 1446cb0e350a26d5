#!/usr/bin/env bash
# Two builds of job_bench on the same input, run in turns (A B A B ...), so that the noise of
# a shared machine falls on both alike: median job time and peak memory of each, and B / A.
# The input is bench/compare.sh's corpus (system headers, ASCII, repeated to size).
#   bench/job_ab.sh A_JOB_BENCH B_JOB_BENCH [SIZE_MB] [ROUNDS]   (defaults 30 MB, 5 rounds)
# Build an older commit's job_bench in a worktree of its own, for instance:
#   git worktree add --detach /tmp/old COMMIT && cmake -S /tmp/old -B /tmp/old/build \
#     -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_BUILD_TESTS=OFF -DQUILLET_BUILD_APP=OFF \
#     && ninja -C /tmp/old/build job_bench
set -euo pipefail
a=$1 b=$2 size_mb=${3:-30} rounds=${4:-5}
work=$(mktemp -d /tmp/quillet-ab.XXXXXX)
trap 'rm -rf "$work"' EXIT

input=$work/big.txt
source "$(dirname "$0")/bench_common.sh"
make_header_text $((size_mb * 1024 * 1024)) "$input"
echo "input: $(stat -c %s "$input") bytes, $(wc -l <"$input") lines; $rounds rounds"

run() {  # label binary: appends "job_seconds peak_kib" to $work/label
  /usr/bin/time -f "%M" -o "$work/mem" "$2" "$input" "$work/out.pdf" two >"$work/figures"
  echo "$(awk '$1 == "job_seconds" { print $2 }' "$work/figures") $(cat "$work/mem")" >>"$work/$1"
}
for _ in $(seq 1 "$rounds"); do run A "$a"; run B "$b"; done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for side in A B; do
  printf '%s  job s: %s  median %s   peak KiB median %s\n' "$side" \
    "$(awk '{ printf "%s ", $1 }' "$work/$side")" \
    "$(awk '{ print $1 }' "$work/$side" | median)" "$(awk '{ print $2 }' "$work/$side" | median)"
done
ta=$(awk '{ print $1 }' "$work/A" | median) tb=$(awk '{ print $1 }' "$work/B" | median)
ma=$(awk '{ print $2 }' "$work/A" | median) mb=$(awk '{ print $2 }' "$work/B" | median)
awk -v ta="$ta" -v tb="$tb" -v ma="$ma" -v mb="$mb" \
  'BEGIN { printf "B / A: time %.3f, peak memory %.3f\n", tb / ta, mb / ma }'
