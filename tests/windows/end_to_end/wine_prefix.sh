#!/bin/sh
# The wine prefix that the tests of MORVELIN.EXE share for one ctest run:
#   wine_prefix.sh setup|cleanup ROOT WINE WINESERVER
# ROOT/prefix is the prefix, ROOT/home the HOME that wineboot fills with its
# menu entries, ROOT/drives the folders its letters stand for:
#   B:  a folder (removable, as wine makes B:)
#   D:  a folder (fixed)
#   E:  a folder, set to CD-ROM
#   F:  a folder, set to network
#   G:  a folder, set to RAM disk
#   Y:  a link to a folder that is not there: no drive
# and C: and Z: as wineboot makes them. Tests that need drives of their own
# start a server of their own on a copy of it (wine_machine.h), made from
# ROOT/template: the prefix as it stood before any test, but its C:\windows.
set -u
action=${1:?setup or cleanup}
root=${2:?the folder for the prefix}
wine=${3:?wine}
wineserver=${4:?wineserver}

export WINEPREFIX="$root/prefix" WINEDEBUG=-all HOME="$root/home"
unset DISPLAY WAYLAND_DISPLAY
# No step may hang the run: wineboot took 5 to 10 s here.
bounded() { timeout -k 5 "$@" </dev/null >>"$root/wine.log" 2>&1; }

stop_server() {
  [ -d "$WINEPREFIX" ] || return 0
  bounded 30 "$wineserver" -k
  bounded 30 "$wineserver" -w
  # The server's socket folder, named in the prefix, stays behind it.
  if [ -f "$WINEPREFIX/wineserver" ]; then
    socket_folder=$(cat "$WINEPREFIX/wineserver")
    case $socket_folder in
      wine-?*) rm -rf "/tmp/$socket_folder" ;;
    esac
  fi
  return 0
}

case $action in
  cleanup)
    stop_server
    echo "wine server of $WINEPREFIX stopped"
    exit 0
    ;;
  setup) ;;
  *) echo "usage: $0 setup|cleanup ROOT WINE WINESERVER" >&2; exit 2 ;;
esac

# What an interrupted run left.
stop_server
rm -rf "$root"
mkdir -p "$root/home" "$root/drives/b" "$root/drives/d" "$root/drives/e" "$root/drives/f" "$root/drives/g"
: >"$root/wine.log"

# Created with any dosdevices entry already there, the prefix gets no c:
# and wineboot hung: the letters come after it.
bounded 120 "$wine" wineboot -i || { echo "wineboot failed" >&2; cat "$root/wine.log" >&2; exit 1; }
bounded 60 "$wineserver" -w
test -e "$WINEPREFIX/dosdevices/c:" || { echo "wineboot made no C:" >&2; exit 1; }
for letter in b d e f g; do ln -s "$root/drives/$letter" "$WINEPREFIX/dosdevices/$letter:"; done
ln -s "$root/drives/missing" "$WINEPREFIX/dosdevices/y:"

# A drive's kind is read from the registry when the server starts.
# Under a loaded machine a reg add now and then fails while the server it
# started winds down: up to three tries, each on a server of its own.
for kind in e:cdrom f:network g:ramdisk; do
  made=no
  for try in 1 2 3; do
    if bounded 60 "$wine" reg add 'HKLM\Software\Wine\Drives' /v "${kind%%:*}:" /t REG_SZ /d "${kind#*:}" /f; then
      made=yes
      break
    fi
    echo "try $try to make ${kind%%:*}: a ${kind#*:} drive failed" >>"$root/wine.log"
    bounded 60 "$wineserver" -w
  done
  [ "$made" = yes ] || { echo "cannot make ${kind%%:*}: a ${kind#*:} drive" >&2; tail -20 "$root/wine.log" >&2; exit 1; }
done
bounded 60 "$wineserver" -w

# With no server running the registry is whole on disk, and no test has
# changed it yet (a run in another locale writes its separators there).
mkdir -p "$root/template/drive_c" &&
  cp -a "$WINEPREFIX/.update-timestamp" "$WINEPREFIX"/*.reg "$root/template/" ||
  { echo "cannot copy the prefix's template" >&2; exit 1; }
for entry in "$WINEPREFIX/drive_c"/*; do
  [ "$(basename "$entry")" = windows ] && continue
  cp -a "$entry" "$root/template/drive_c/" || { echo "cannot copy the prefix's template" >&2; exit 1; }
done

# The server and wine's helper processes, started apart from the tests: a
# test's run that started them would have its standard output held open by
# them, and a pipe from it would never end.
bounded 30 "$wineserver" -p || { echo "cannot start the wine server" >&2; exit 1; }
bounded 60 "$wine" cmd /c exit || { echo "wine cannot run cmd" >&2; exit 1; }
echo "wine prefix ready: $WINEPREFIX"
