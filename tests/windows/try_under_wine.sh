#!/bin/sh
# Runs MORVELIN.EXE by hand under wine on a small tree, and holds its report
# against the simulated machine's and the Linux program's for the same tree.
# A helper to turn into tests: it prints what each run gave, then the
# comparisons, and exits nonzero when a comparison fails.
#   tests/windows/try_under_wine.sh BUILD_WINDOWS BUILD_NATIVE
# BUILD_WINDOWS holds MORVELIN.EXE (cmake/x86_64-w64-mingw32.cmake),
# BUILD_NATIVE morvelin and morvelin-sim. Debian: wine64 wine.
set -u
windows_build=$(cd "${1:?the Windows build directory}" && pwd)
native_build=$(cd "${2:?the native build directory}" && pwd)
exe="$windows_build/MORVELIN.EXE"

scratch=$(mktemp -d /tmp/morvelin-wine.XXXXXX)
export WINEPREFIX="$scratch/pfx" WINEDEBUG=-all HOME="$scratch/home" LC_ALL=C.UTF-8
unset DISPLAY
mkdir -p "$HOME"
stop() { wineserver -k >/dev/null 2>&1; rm -rf "$scratch"; }
trap stop EXIT

# The tree: files at the root and two levels down, a hidden one, an empty
# folder. Another drive holds a link to a folder, which must be counted
# and never entered (it points back at its own drive).
tree="$scratch/tree"
mkdir -p "$tree/sub/deeper" "$tree/empty"
head -c 100 /dev/zero >"$tree/a.txt"
head -c 200 /dev/zero >"$tree/b.bin"
head -c 400 /dev/zero >"$tree/.hidden"
head -c 300 /dev/zero >"$tree/sub/c.txt"
head -c 1500 /dev/zero >"$tree/sub/deeper/d.dat"
linked="$scratch/linked"
mkdir -p "$linked/real"
head -c 700 /dev/zero >"$linked/real/e.txt"
ln -s .. "$linked/real/up"
ln -s real "$linked/again"

# The prefix first, the drive links after: made before wineboot, a
# dosdevices entry keeps it from making c: (and it hung).
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
ln -s "$tree" "$WINEPREFIX/dosdevices/m:"
ln -s "$linked" "$WINEPREFIX/dosdevices/l:"
# A server that holds none of our pipes, and wine's helpers, started apart
# from the runs: a run that started them would leave its stdout open.
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

run() {  # NAME ARGUMENTS...: stdout to NAME.out, stderr to NAME.err, status to NAME.rc
  name=$1
  shift
  (cd "$tree" && wine "$exe" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null)
  echo $? >"$scratch/$name.rc"
  printf '== MORVELIN %s: exit %s\n' "$*" "$(cat "$scratch/$name.rc")"
  cat "$scratch/$name.err" | tr -d '\r'
  cat "$scratch/$name.out" | tr -d '\r'
  echo  # the report ends without a line end
}

run default
run m M:
run help /?
run dash_help --help
run unmapped Q:
run linked L:
run redirected M:
# The file as a Windows program would find it: via cmd's own redirection.
(cd "$tree" && wine cmd /c "$exe" M: ">" 'C:\R.TXT' </dev/null >/dev/null 2>&1)
echo "== cmd /c MORVELIN M: > C:\\R.TXT: exit $?"
od -c "$WINEPREFIX/drive_c/R.TXT" | head -3
mv "$WINEPREFIX/drive_c/R.TXT" "$scratch/R.TXT"

# The same tree as the simulated machine describes it: 8 x 512-byte
# clusters as wine shows every drive, no "." and ".." in the root.
cat >"$scratch/tree.sim" <<SIM
drive M 8 512 1000 2000
default M
dir M:\\SUB
dir M:\\SUB\\DEEPER
dir M:\\EMPTY
file M:\\A.TXT 100
file M:\\B.BIN 200
file M:\\.HIDDEN 400 2
file M:\\SUB\\C.TXT 300
file M:\\SUB\\DEEPER\\D.DAT 1500
redirected 1
SIM
MORVELIN_SIM="$scratch/tree.sim" "$native_build/morvelin-sim" M: >"$scratch/sim.out" 2>/dev/null
MORVELIN_DRIVES="M=$tree" "$native_build/morvelin" M: >"$scratch/linux.out" 2>/dev/null

failed=0
compare() {  # WHAT EXPECTED ACTUAL
  if diff -u "$2" "$3" >"$scratch/diff"; then
    echo "== $1: same"
  else
    echo "== $1: DIFFERENT"
    cat "$scratch/diff"
    failed=1
  fi
}
# Free space is the simulated machine's own; the rest must agree. Windows
# writes CR LF, and ± in the OEM code page (437: F1h), as DOS does.
# The report's own lone CR (before the summary) stays.
sed 's/\r$//' <"$scratch/redirected.out" >"$scratch/windows.lf"
grep -av '^Disk space available' "$scratch/sim.out" >"$scratch/sim.cmp"
grep -av '^Disk space available' "$scratch/windows.lf" >"$scratch/windows.cmp"
compare "Windows against the simulated machine (but free space)" "$scratch/sim.cmp" "$scratch/windows.cmp"
# The Linux program writes UTF-8. It reads the same free space as wine,
# but the filesystem under /tmp is written to between the two runs.
iconv -f CP437 -t UTF-8 <"$scratch/windows.cmp" >"$scratch/windows.utf8"
grep -av '^Disk space available' "$scratch/linux.out" >"$scratch/linux.cmp"
compare "Windows against Linux (but free space)" "$scratch/linux.cmp" "$scratch/windows.utf8"
grep -ah '^Disk space available' "$scratch/linux.out" "$scratch/windows.lf"
grep -av '^Disk space available' "$scratch/redirected.out" >"$scratch/redirected.cmp"
grep -av '^Disk space available' "$scratch/R.TXT" >"$scratch/cmd.cmp"
compare "Windows, redirected by cmd (but free space)" "$scratch/redirected.cmp" "$scratch/cmd.cmp"
grep -q "$(printf '\r')\$" "$scratch/redirected.out" && echo "== CR LF line ends: yes" || { echo "== CR LF line ends: NO"; failed=1; }
exit $failed
