#!/usr/bin/env bash
# Times morvelin against the common disk-usage tools on a synthetic tree and
# on /usr, measures its peak memory, and the cost of the painted progress
# line; prints a Markdown report. Needs hyperfine, ncdu, gdu (Debian
# packages) and python3.
#
#   bench/run.sh [WORK_DIRECTORY]     (default /tmp/morvelin-bench)
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/morvelin-bench}
mkdir -p "$work"
runs=${RUNS:-15}

# The program as users get it, and the walk without reading ahead.
cmake -S "$project" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DMORVELIN_TESTS=OFF >/dev/null
cmake --build "$work/build" --parallel --target morvelin >/dev/null
cmake -S "$project" -B "$work/build-simple" -DCMAKE_BUILD_TYPE=Release -DMORVELIN_TESTS=OFF \
  -DMORVELIN_READ_AHEAD=OFF >/dev/null
cmake --build "$work/build-simple" --parallel --target morvelin >/dev/null
morvelin=$work/build/morvelin
simple=$work/build-simple/morvelin

tree() {  # tree NAME FILES DIRECTORIES
  [ -d "$work/$1" ] || python3 "$project/bench/make_tree.py" "$work/$1" "$2" "$3" 8 1
  echo "$work/$1"
}
synthetic=$(tree tree-200k 200000 10000)

echo "# Benchmark, $(date -u +%Y-%m-%d), $(nproc) cores"
echo
compare() {  # compare LABEL ROOT [PREFIX]: PREFIX runs every command, such as taskset
  local root=$2 on=${3:-} json=$work/compare.json
  hyperfine --warmup 3 --runs "$runs" --export-json "$json" --output "$work/out.txt" \
    -n morvelin "MORVELIN_DRIVES='C=$root' $on $morvelin C:" \
    -n "morvelin (no read-ahead)" "MORVELIN_DRIVES='C=$root' $on $simple C:" \
    -n "du -sb --apparent-size -x" "$on du -sb --apparent-size -x $root" \
    -n "find -xdev -type f -printf" "$on find $root -xdev -type f -printf '%s\n'" \
    -n "ncdu -0 -x -o /dev/null" "$on ncdu -0 -x -o /dev/null $root" \
    -n "gdu -npsa -x" "$on gdu -npsa -x $root" >/dev/null
  python3 - "$json" "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = next(r for r in results if r["command"] == "morvelin")["median"]
print(f"## {sys.argv[2]}\n")
print("| command | median | time / morvelin's |")
print("|---|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['median'] * 1000:.0f} ms | {r['median'] / base:.2f} |")
print()
PY
}
compare "synthetic tree: 200,000 files in 10,000 directories, $(nproc) cores" "$synthetic"
compare "/usr, $(nproc) cores" /usr
compare "synthetic tree, 2 cores (taskset -c 0,1)" "$synthetic" "taskset -c 0,1"
compare "/usr, 2 cores (taskset -c 0,1)" /usr "taskset -c 0,1"

echo "## Peak memory"
echo
echo "| files | morvelin | no read-ahead |"
echo "|---:|---:|---:|"
for size in 20000:1000 200000:10000 2000000:100000; do
  files=${size%%:*}
  root=$(tree "tree-$files" "$files" "${size##*:}")
  peak() { MORVELIN_DRIVES="C=$root" /usr/bin/time -v "$1" C: 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'; }
  echo "| $files | $(peak "$morvelin") KiB | $(peak "$simple") KiB |"
done
echo

echo "## Progress line"
echo
hyperfine --warmup 3 --runs "$runs" --export-json "$work/progress.json" \
  -n painted "MORVELIN_DRIVES='C=$synthetic' script -qec '$morvelin C:' /dev/null >/dev/null" \
  -n redirected "MORVELIN_DRIVES='C=$synthetic' script -qec '$morvelin C: >/dev/null' /dev/null >/dev/null" >/dev/null
python3 - "$work/progress.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"Under a pseudo-terminal, painted: {results['painted'] * 1000:.0f} ms; "
      f"output redirected: {results['redirected'] * 1000:.0f} ms; "
      f"the painted line costs {100 * (results['painted'] / results['redirected'] - 1):+.1f}%.")
PY
