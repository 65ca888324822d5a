#!/usr/bin/env bash
# Times morvelin against the floor (bench/floor.cpp, a walk that keeps no
# order) and the common disk-usage tools on synthetic trees of several
# shapes and on /usr, on all processors and on two, warm and (as root) with
# a cold cache; measures its peak memory and the cost of the painted
# progress line; prints a Markdown report. Needs hyperfine (a Debian
# package), a C++ compiler and python3; ncdu and gdu join the tables where
# they are installed.
#
#   bench/run.sh [WORK_DIRECTORY]     (default /tmp/morvelin-bench)
#
# RUNS=N sets the runs per command (default 15; a tenth of that, at least
# 3, for the million-file directory and the cold cache; 20 times that for
# the empty drive, 4 times for the progress line). BEFORE=DIRECTORY
# adds to every table "morvelin (before)", built from other sources, such
# as an earlier commit unpacked with git archive, run in turn with the rest.
# MEMORY_RUNS=N sets the runs of each command whose peak memory is taken
# (default 9).
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/morvelin-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
runs=${RUNS:-15}
few_runs=$(( runs / 10 > 3 ? runs / 10 : 3 ))
# Runs of a few milliseconds, or tens, differ by more than what is measured.
many_runs=$(( runs * 20 ))
progress_runs=$(( runs * 4 ))

# The program as users get it, the walk without reading ahead (one
# thread), and the floor.
build() {  # build SOURCES DIRECTORY [OPTION]
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMORVELIN_TESTS=OFF ${3:+"$3"} >/dev/null
  cmake --build "$2" --parallel --target morvelin >/dev/null
}
build "$project" "$work/build"
build "$project" "$work/build-simple" -DMORVELIN_READ_AHEAD=OFF
"${CXX:-c++}" -O2 -std=c++17 -pthread -o "$work/floor" "$project/bench/floor.cpp"
morvelin=$work/build/morvelin
simple=$work/build-simple/morvelin
floor=$work/floor
if [ -n "${BEFORE:-}" ]; then build "$(cd "$BEFORE" && pwd)" "$work/build-before"; fi

tree() {  # tree FILES DIRECTORIES: a seeded synthetic tree
  [ -d "$work/tree-$1" ] || python3 "$project/bench/make_tree.py" "$work/tree-$1" "$1" "$2" 8 1
  echo "$work/tree-$1"
}
shape() {  # shape NAME SHAPE COUNTS...: a tree of a set shape (make_shape.py)
  local name=$1
  shift
  [ -d "$work/$name" ] || python3 "$project/bench/make_shape.py" "$work/$name" "$@"
  echo "$work/$name"
}
synthetic=$(tree 200000 10000)
empty=$(shape empty empty)
flat=$(shape flat-1000000 flat 1000000)
chain=$(shape chain-2000 chain 2000)
bushy=$(shape bushy-100000x2 bushy 100000 2)

echo "# Benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo
table() {  # table JSON TITLE: each median over the floor's and over morvelin's
  python3 - "$1" "$2" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: r["median"] for r in results}
print(f"## {sys.argv[2]}\n")
print("| command | median | time / floor's | time / morvelin's |")
print("|---|---:|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['median'] * 1000:.1f} ms | {r['median'] / median['floor']:.2f} "
          f"| {r['median'] / median['morvelin']:.2f} |")
print()
PY
}
# The tools this machine has: ncdu and gdu are left out of the tables when
# they are not installed.
have() { command -v "$1" >/dev/null; }
compare() {  # compare TITLE ROOT [PREFIX [RUNS]]: PREFIX runs every command, such as taskset
  local root=$2 on=${3:-} count=${4:-$runs} json=$work/compare.json
  local commands=(-n floor "$on $floor $root" -n morvelin "$on env MORVELIN_DRIVES=C=$root $morvelin C:")
  [ -z "${BEFORE:-}" ] || commands+=(-n "morvelin (before)" "$on env MORVELIN_DRIVES=C=$root $work/build-before/morvelin C:")
  commands+=(-n "morvelin (no read-ahead)" "$on env MORVELIN_DRIVES=C=$root $simple C:")
  commands+=(-n "du -sb --apparent-size -x" "$on du -sb --apparent-size -x $root")
  commands+=(-n "find -xdev -type f -printf" "$on find $root -xdev -type f -printf %s\\n")
  ! have ncdu || commands+=(-n "ncdu -0 -x -o /dev/null" "$on ncdu -0 -x -o /dev/null $root")
  ! have gdu || commands+=(-n "gdu -npsa -x" "$on gdu -npsa -x $root")
  hyperfine -N --warmup 2 --runs "$count" --export-json "$json" --output "$work/out.txt" "${commands[@]}" >/dev/null
  table "$json" "$1"
}
for cores in all two; do
  if [ "$cores" = all ]; then on="" label="$(nproc) cores"; else on="taskset -c 0,1" label="2 cores (taskset -c 0,1)"; fi
  compare "synthetic tree: 200,000 files in 10,000 directories, $label" "$synthetic" "$on"
  compare "/usr, $label" /usr "$on"
  compare "an empty drive (one empty directory), $label" "$empty" "$on" "$many_runs"
  compare "one directory of 1,000,000 files, $label" "$flat" "$on" "$few_runs"
  compare "a chain 2,000 directories deep, $label" "$chain" "$on"
  compare "100,000 directories of 2 files, $label" "$bushy" "$on"
done

if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then
  hyperfine -N --runs "$few_runs" --export-json "$work/cold.json" --output "$work/out.txt" \
    --prepare "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'" \
    -n floor "$floor /usr" \
    -n morvelin "env MORVELIN_DRIVES=C=/usr $morvelin C:" \
    ${BEFORE:+-n "morvelin (before)" "env MORVELIN_DRIVES=C=/usr $work/build-before/morvelin C:"} \
    -n "morvelin (no read-ahead)" "env MORVELIN_DRIVES=C=/usr $simple C:" \
    -n "du -sb --apparent-size -x" "du -sb --apparent-size -x /usr" >/dev/null
  table "$work/cold.json" "/usr with a cold cache (caches dropped before each run), $(nproc) cores"
fi

# A peak differs from run to run with how far the workers got ahead of the
# walk: the median of several runs, and the highest.
memory_runs=${MEMORY_RUNS:-9}
echo "## Peak memory (median of $memory_runs runs, highest in brackets)"
echo
echo "| files | morvelin |${BEFORE:+ before |} no read-ahead |"
echo "|---:|---:|${BEFORE:+---:|}---:|"
for size in 20000:1000 200000:10000 2000000:100000; do
  files=${size%%:*}
  root=$(tree "$files" "${size##*:}")
  peak() {
    for _ in $(seq "$memory_runs"); do
      MORVELIN_DRIVES="C=$root" /usr/bin/time -v "$1" C: 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'
    done | sort -n | awk '{ peaks[NR] = $1 } END { printf "%d KiB (%d)", peaks[int((NR + 1) / 2)], peaks[NR] }'
  }
  if [ -n "${BEFORE:-}" ]; then
    echo "| $files | $(peak "$morvelin") | $(peak "$work/build-before/morvelin") | $(peak "$simple") |"
  else
    echo "| $files | $(peak "$morvelin") | $(peak "$simple") |"
  fi
done
echo

echo "## Progress line"
echo
hyperfine --warmup 3 --runs "$progress_runs" --export-json "$work/progress.json" \
  -n painted "MORVELIN_DRIVES='C=$synthetic' script -qec '$morvelin C:' /dev/null >/dev/null" \
  -n redirected "MORVELIN_DRIVES='C=$synthetic' script -qec '$morvelin C: >/dev/null' /dev/null >/dev/null" >/dev/null
python3 - "$work/progress.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"Under a pseudo-terminal, painted: {results['painted'] * 1000:.0f} ms; "
      f"output redirected: {results['redirected'] * 1000:.0f} ms; "
      f"the painted line costs {100 * (results['painted'] / results['redirected'] - 1):+.1f}%.")
PY
echo
echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
