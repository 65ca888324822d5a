#!/usr/bin/env bash
# Times MORVELIN.COM under DOSBox at its default speed (cycles=auto: a real-
# mode program gets 3,000 cycles a millisecond) on a drive of 40,000 files in
# 320 directories: at the console, with the progress line, and with standard
# output redirected to NUL, which has none. Prints a Markdown report. Needs
# dosbox, hyperfine and python3.
#
#   bench/dos_console.sh [MORVELIN.COM ...]   (default build/MORVELIN.COM)
#
# WORK sets the work directory (default /tmp/morvelin-dos-bench), RUNS the
# runs per command (default 3).
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-/tmp/morvelin-dos-bench}
runs=${RUNS:-3}
[ $# -gt 0 ] || set -- "$project/build/MORVELIN.COM"
mkdir -p "$work"

# DOSBox caches what it has listed of a mounted directory: the tree is made
# before any session starts, and is the same in every run. Upper-case 8.3
# names, so that DOSBox lists them as they are.
tree=$work/tree
if [ ! -d "$tree" ]; then
  python3 - "$tree" <<'PY'
import os, sys
root, number = sys.argv[1], 0
for top in range(20):
    for sub in range(15):
        directory = os.path.join(root, "DIR%02d" % top, "SUB%02d" % sub)
        os.makedirs(directory)
        for _ in range(134 if top * 15 + sub < 100 else 133):
            with open(os.path.join(directory, "F%07d.DAT" % number), "wb") as handle:
                handle.write(b"x" * (number % 97))
            number += 1
PY
fi

cat >"$work/dosbox.conf" <<'CONF'
[sdl]
fullscreen=false
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=auto
cycles=auto
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
CONF

# session DIRECTORY COMMAND: one DOSBox session that runs COMMAND on C: with
# DIRECTORY as T:, and records in T:\RC.TXT whether it failed. The status
# goes through a variable: DOSBox's shell opens a redirection's file before
# it tests an IF.
session() {
  printf '@ECHO OFF\r\n%s\r\nSET RC=0\r\nIF ERRORLEVEL 1 SET RC=1\r\nECHO %%RC%%>T:\\RC.TXT\r\n' "$2" >"$1/RUN.BAT"
  echo "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work timeout 600 dosbox -conf $work/dosbox.conf" \
    "-c 'mount c $tree' -c 'mount t $1' -c c: -c 'call T:\\RUN.BAT' -c exit >/dev/null 2>&1"
}

echo "# MORVELIN.COM at the console and redirected, DOSBox cycles=auto, $(date -u +%Y-%m-%d)"
echo
echo "40,000 files in 320 directories; median of $runs runs; the walk: less a session that runs nothing."
echo
echo "| program | bytes | console | redirected | console / redirected | the walk's |"
echo "|---|---:|---:|---:|---:|---:|"
mkdir -p "$work/idle"
for program in "$@"; do
  label=$(basename "$(dirname "$program")")/$(basename "$program")
  for mode in console redirected idle; do
    directory=$work/$mode
    mkdir -p "$directory"
    cp "$program" "$directory/MORVELIN.COM"
    rm -f "$directory/RC.TXT"
  done
  hyperfine --runs "$runs" --export-json "$work/times.json" \
    -n console "$(session "$work/console" 'T:\MORVELIN.COM C:')" \
    -n redirected "$(session "$work/redirected" 'T:\MORVELIN.COM C: > NUL')" \
    -n idle "$(session "$work/idle" 'REM')" >/dev/null
  for mode in console redirected; do
    if [ "$(tr -d '\r\n' <"$work/$mode/RC.TXT")" != 0 ]; then echo "$label failed $mode" >&2; exit 1; fi
  done
  python3 - "$work/times.json" "$label" "$(wc -c <"$program")" <<'PY'
import json, sys
median = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
console, redirected, idle = median["console"], median["redirected"], median["idle"]
print(f"| {sys.argv[2]} | {int(sys.argv[3]):,} | {console:.2f} s | {redirected:.2f} s "
      f"| {console / redirected:.2f} | {(console - idle) / (redirected - idle):.2f} |")
PY
done
