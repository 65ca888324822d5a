#!/bin/sh
# cmake --install puts the program in bin/ and its manual page in the man
# tree, and both name the project's version.
set -eu
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/morvelin"
test -f "$prefix/share/man/man1/morvelin.1"
sed -n 1p "$prefix/share/man/man1/morvelin.1" | grep -qF "\"MORVELIN $version\""
banner=$("$prefix/bin/morvelin" --help 2>&1 >/dev/null)
case $banner in
  *"MORVELIN v$version "*) ;;
  *) echo "the banner does not name version $version: $banner" >&2; exit 1 ;;
esac
named=$("$prefix/bin/morvelin" --version 2>/dev/null)
test "$named" = "morvelin $version" || { echo "--version answers: $named" >&2; exit 1; }
echo "installed: bin/morvelin, share/man/man1/morvelin.1, version $version"
