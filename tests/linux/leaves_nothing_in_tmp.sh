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
exec unshare -m sh -c '
  set -eu
  mount --make-rprivate /
  mount -t tmpfs -o mode=1777 tmpfs /tmp
  if ! said=$("$1" --gtest_filter="$2" 2>&1); then
    printf "%s\n" "$said" | tail -n 40 >&2
    echo "the tests themselves failed" >&2
    exit 1
  fi
  # What goes after the process goes within moments.
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    [ -z "$(ls -A /tmp)" ] && break
    sleep 0.5
  done
  if [ -n "$(ls -A /tmp)" ]; then
    echo "left in /tmp by $2:" >&2
    find /tmp -mindepth 1 -maxdepth 2 >&2
    exit 1
  fi
  echo "nothing left in /tmp"
' sh "$tests" "$filter"
