#!/bin/sh
# cmake --install puts the program in bin/ and its manual page in the man tree.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/morvelin"
test -f "$prefix/share/man/man1/morvelin.1"
"$prefix/bin/morvelin" --help >/dev/null 2>&1 && exit 1 || test $? -eq 1
echo "installed: bin/morvelin, share/man/man1/morvelin.1"
