#!/usr/bin/env bash
# Times morvelin and morvelin-mpi under mpirun with 1, 2, 4 and 8 processes
# (ranks) on the tests' FUSE filesystem as a model of a parallel
# filesystem's metadata server, every look-up and listing a round trip of a
# set delay, on a tree of some 10^5 entries; then on the synthetic tree of
# run.sh (200,000 files in 10,000 directories) on the local disk, without a
# delay. Prints a Markdown report: medians, entries a second in all and a
# rank, and the ratios. Where morvelin-mpi is not built (no MPI), times
# morvelin alone and says so. Needs root (to mount), fuse3 and libfuse3-dev,
# pkg-config, hyperfine, a C++ compiler and python3; mpirun for
# morvelin-mpi.
#
#   bench/mpi.sh [WORK_DIRECTORY]     (default /tmp/morvelin-mpi-bench)
#
# DELAY_US=N sets the model's delay a look-up and a listing request
# (default 500); RUNS=N the runs a command on the model (default 3; a run
# of one rank at 500 microseconds takes over a minute), SYNTHETIC_RUNS=N
# on the synthetic tree (default 10); RANKS="1 2 4 8" the process counts;
# JOBS=N the build's parallel jobs (default 4).
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "bench/mpi.sh: mounting the model needs root" >&2
  exit 1
fi
# In a mount namespace of its own, so that no mount of the model outlives
# the script, however it ends.
if [ -z "${MORVELIN_BENCH_NAMESPACE:-}" ]; then
  MORVELIN_BENCH_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

work=${1:-/tmp/morvelin-mpi-bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
delay=${DELAY_US:-500}
runs=${RUNS:-3}
synthetic_runs=${SYNTHETIC_RUNS:-10}
ranks=${RANKS:-1 2 4 8}
jobs=${JOBS:-4}

model=$work/model
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if mountpoint -q "$model" 2>/dev/null; then umount -l "$model"; fi
  rmdir "$model" "$work/empty" 2>/dev/null || true
  rm -f "$work/description" "$work/tally" "$work"/*.json "$work"/out*.txt
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cmake -S "$project" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DMORVELIN_TESTS=OFF >/dev/null
targets=(morvelin)
if cmake --build "$work/build" --target help | grep 'morvelin-mpi$' >/dev/null; then targets+=(morvelin-mpi); fi
cmake --build "$work/build" --parallel "$jobs" --target "${targets[@]}" >/dev/null
morvelin=$work/build/morvelin
mpi=
[ "${#targets[@]}" = 1 ] || mpi=$work/build/morvelin-mpi
# The model's server, as the tests build it.
"${CXX:-c++}" -O2 -std=c++17 -pthread -I"$project/tests/fuse" -o "$work/morvelin-fault-fs" \
  "$project/tests/fuse/fault_fs.cpp" "$project/tests/fuse/parallel_directory_operations.cpp" \
  $(pkg-config --cflags --libs fuse3)

# The commands for a tree at ROOT: morvelin, then morvelin-mpi with each
# count of ranks, as hyperfine's names and commands.
commands() {  # commands ROOT
  printf '%s\n' -n morvelin "$morvelin $1"
  if [ -n "$mpi" ]; then
    for n in $ranks; do
      printf '%s\n' -n "morvelin-mpi, $n rank$([ "$n" = 1 ] || echo s)" \
        "mpirun --oversubscribe --allow-run-as-root -np $n $mpi $1"
    done
  fi
}

# Each command once, its report held against morvelin's, which also warms
# the kernel's caches of the names. The free space of the local disk is
# left out: others write to it between the runs.
check_reports() {  # check_reports ROOT
  "$morvelin" "$1" 2>/dev/null | grep -v '^Disk space available' >"$work/out-expected.txt" || true
  if [ -n "$mpi" ]; then
    for n in $ranks; do
      mpirun --oversubscribe --allow-run-as-root -np "$n" "$mpi" "$1" 2>/dev/null |
        grep -v '^Disk space available' >"$work/out-mpi.txt" || true
      if ! cmp -s "$work/out-expected.txt" "$work/out-mpi.txt"; then
        echo "bench/mpi.sh: the report of morvelin-mpi with $n ranks differs from morvelin's on $1" >&2
        exit 1
      fi
    done
  fi
}

table() {  # table JSON ENTRIES TITLE
  python3 - "$@" <<'PY'
import json, re, sys
results = json.load(open(sys.argv[1]))["results"]
entries, title = int(sys.argv[2]), sys.argv[3]
median = {r["command"]: r["median"] for r in results}
one_rank = median.get("morvelin-mpi, 1 rank")
print(f"### {title}\n")
def shown(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 1 else f"{seconds:.2f} s"
print("| command | median | entries/s | entries/s a rank | speed-up over 1 rank | time / morvelin's |")
print("|---|---:|---:|---:|---:|---:|")
for r in results:
    ranks = re.search(r"(\d+) ranks?$", r["command"])
    rate = entries / r["median"]
    per_rank = f"{rate / int(ranks.group(1)):,.0f}" if ranks else ""
    speed_up = f"{one_rank / r['median']:.2f}" if ranks and one_rank else ""
    print(f"| {r['command']} | {shown(r['median'])} | {rate:,.0f} | {per_rank} | {speed_up} "
          f"| {r['median'] / median['morvelin']:.2f} |")
print()
PY
}

measure() {  # measure ROOT ENTRIES RUNS TITLE
  local list=()
  mapfile -t list < <(commands "$1")
  check_reports "$1"
  hyperfine -N --runs "$3" --export-json "$work/times.json" --output "$work/out-hyperfine.txt" "${list[@]}" >/dev/null
  table "$work/times.json" "$2" "$4"
}

# Mounts the model with DELAY microseconds a look-up and a listing, writing
# its tally of requests on unmounting.
mount_model() {  # mount_model DELAY
  printf 'delay %s %s\ntree / 10000 9 10\n' "$1" "$1" >"$work/description"
  mkdir -p "$model"
  "$work/morvelin-fault-fs" --tally "$work/tally" "$work/description" "$model" &
  server=$!
  for _ in $(seq 200); do
    mountpoint -q "$model" && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  echo "bench/mpi.sh: the model did not mount" >&2
  exit 1
}
unmount_model() {
  kill "$server"
  wait "$server" || true
  server=
}
# tree / 10000 9 10: 10,000 directories below the root, 9 files in each and
# in the root.
model_entries=$((10000 + 10001 * 9))

echo "# morvelin-mpi benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo
[ -n "$mpi" ] || { echo "morvelin-mpi is not built here (no MPI found): morvelin alone."; echo; }

# What one walk asks of the server, from a mount that serves it alone: the
# first walk of a mount, the kernel's caches of the names empty.
echo "## Requests a walk asks of the model"
echo
echo "| program | look-ups and attributes | listings | look-ups an entry |"
echo "|---|---:|---:|---:|"
walks=("morvelin:$morvelin")
[ -z "$mpi" ] || walks+=("morvelin-mpi, 4 ranks:mpirun --oversubscribe --allow-run-as-root -np 4 $mpi")
for walk in "${walks[@]}"; do
  mount_model 0
  ${walk#*:} "$model" >/dev/null 2>&1 || true
  unmount_model
  read -r _ lookups <"$work/tally"
  listings=$(awk '$1 == "listings" {print $2}' "$work/tally")
  python3 -c "print(f'| ${walk%%:*} | {$lookups:,} | {$listings:,} | {$lookups / $model_entries:.2f} |')"
done
echo
echo "For 100,009 entries below the root: 90,009 files and 10,000 directories (10,001 listed, with the root)."
echo

echo "## Times"
echo
mount_model "$delay"
measure "$model" "$model_entries" "$runs" \
  "the model, $delay µs a look-up and a listing: 90,009 files in 10,001 directories (tree / 10000 9 10)"
unmount_model

synthetic=$work/tree-200000
[ -d "$synthetic" ] || python3 "$project/bench/make_tree.py" "$synthetic" 200000 10000 8 1
measure "$synthetic" 210000 "$synthetic_runs" \
  "synthetic tree on the local disk, no delay: 200,000 files in 10,000 directories"

# What a job costs that walks nothing (mpirun, MPI's start and end, the
# report): part of every time above, and much of a short walk's.
if [ -n "$mpi" ]; then
  mkdir -p "$work/empty"
  list=()
  for n in $ranks; do
    list+=(-n "$n" "mpirun --oversubscribe --allow-run-as-root -np $n $mpi $work/empty")
  done
  hyperfine -N --runs "$synthetic_runs" --export-json "$work/times.json" --output "$work/out-hyperfine.txt" \
    "${list[@]}" >/dev/null
  python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print("### morvelin-mpi on an empty directory\n")
print("| ranks | median |")
print("|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['median'] * 1000:.1f} ms |")
print()
PY
fi

echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
