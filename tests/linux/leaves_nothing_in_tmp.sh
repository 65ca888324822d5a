#!/bin/sh
# The tests that make files and folders of their own leave nothing in /tmp
# once their process has ended. They run with a /tmp of their own, so that
# what other programs on the machine make there at the same time is no
# part of it. Needs root, for the mount namespace: without it the test is
# skipped (status 77), but in CI (CI set) it fails.
set -eu
tests=$1
filter=$2
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "CI must run this test, which needs root and mount namespaces" >&2
    exit 1
  fi
  echo "needs root and mount namespaces"
  exit 77
fi
# A checkout under /tmp stays in sight: the top folders of /tmp that hold the
# tests and their sources are bound again into the new /tmp, reached through
# a descriptor of the old one, and are no part of what is looked at.
kept=""
for path in "$tests" "$0"; do
  case "$path" in
    /tmp/?*) top=${path#/tmp/}; kept="$kept ${top%%/*}" ;;
  esac
done
exec unshare -m sh -c '
  set -eu
  tests=$1 filter=$2 kept=$3
  mount --make-rprivate /
  exec 3</tmp
  mount -t tmpfs -o mode=1777 tmpfs /tmp
  for top in $kept; do
    [ -d "/tmp/$top" ] && continue
    mkdir "/tmp/$top"
    # Through the descriptor: the path itself now names the new /tmp.
    mount --no-canonicalize --rbind "/proc/self/fd/3/$top" "/tmp/$top"
  done
  exec 3<&-
  left() {
    ls -A /tmp | while read -r name; do
      case " $kept " in *" $name "*) ;; *) echo "$name" ;; esac
    done
  }
  if ! said=$("$tests" --gtest_filter="$filter" 2>&1); then
    printf "%s\n" "$said" | tail -n 40 >&2
    echo "the tests themselves failed" >&2
    exit 1
  fi
  # What goes after the process goes within moments.
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    [ -z "$(left)" ] && break
    sleep 0.5
  done
  if [ -n "$(left)" ]; then
    echo "left in /tmp by $filter:" >&2
    left >&2
    exit 1
  fi
  echo "nothing left in /tmp"
' sh "$tests" "$filter" "$kept"
