#!/usr/bin/env bash
# Times the walk with and without the detailed sections against the build
# from before them: the same synthetic tree as run.sh, and /usr. Prints a
# Markdown report. Needs hyperfine and python3.
#
#   bench/detail.sh [WORK_DIRECTORY] [BEFORE_COMMIT]
#       (default /tmp/morvelin-bench, the parent of the commit that added -d)
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/morvelin-bench}
before_commit=${2:-3d12228^}
runs=${RUNS:-30}
mkdir -p "$work"

# The build before, from its sources alone, outside the repository.
rm -rf "$work/before-src"
mkdir -p "$work/before-src"
git -C "$project" archive "$before_commit" | tar -x -C "$work/before-src"
for side in before now; do
  source=$project
  [ "$side" = before ] && source=$work/before-src
  cmake -S "$source" -B "$work/build-$side" -DCMAKE_BUILD_TYPE=Release -DMORVELIN_TESTS=OFF >/dev/null
  cmake --build "$work/build-$side" --parallel 6 --target morvelin >/dev/null
done

synthetic=$work/tree-200k
[ -d "$synthetic" ] || python3 "$project/bench/make_tree.py" "$synthetic" 200000 10000 8 1

echo "# The detailed sections' cost, $(date -u +%Y-%m-%d), $(nproc) cores"
echo
for root in "$synthetic" /usr; do
  json=$work/detail.json
  hyperfine --warmup 3 --runs "$runs" --export-json "$json" --output "$work/out.txt" \
    -n before "MORVELIN_DRIVES='C=$root' $work/build-before/morvelin C:" \
    -n "now, switch off" "MORVELIN_DRIVES='C=$root' $work/build-now/morvelin C:" \
    -n "now, -d" "MORVELIN_DRIVES='C=$root' $work/build-now/morvelin C: -d" >/dev/null
  python3 - "$json" "$root" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = next(r for r in results if r["command"] == "before")["median"]
print(f"## {sys.argv[2]}\n")
print("| command | median | mean ± σ | time / before's |")
print("|---|---:|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['median'] * 1000:.1f} ms | {r['mean'] * 1000:.1f} ± {r['stddev'] * 1000:.1f} ms "
          f"| {r['median'] / base:.3f} |")
print()
PY
done
