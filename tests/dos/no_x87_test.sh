#!/bin/sh
# MORVELIN.COM runs on a 386 without a coprocessor: its code holds no x87
# instruction (the escapes D8h to DFh, and WAIT). The link's map tells where
# the code ends in the flat binary; the data after it is not disassembled.
# Usage: no_x87_test.sh MORVELIN.COM MORVELIN.map OBJDUMP
set -eu
program=$1
map=$2
objdump=$3

# The output section's line has three fields; the input sections that the
# link dropped are listed before it, each with its file as a fourth.
text=$(awk '$1 == ".text" && NF == 3 { print $2, $3; exit }' "$map")
if [ -z "$text" ]; then
  echo "$map names no .text section" >&2
  exit 1
fi
set -- $text
start=$(($1))
end=$(($1 + $2))
listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
# gcc -m16 code is 16-bit code with operand and address size prefixes: the
# 8086 mode reads it as the processor does.
"$objdump" -D -b binary -m i8086 --adjust-vma=0x100 --start-address=$start --stop-address=$end "$program" >"$listing"

# Each instruction's line: address, bytes, then the instruction; segment
# override and size prefixes stand before the mnemonic as words of their own.
awk -F '\t' -v start="$start" -v end="$end" '
  NF >= 3 && $1 ~ /^ *[0-9a-f]+:$/ {
    ++instructions
    if ($3 ~ /\(bad\)/) { print "not an instruction: " $0; ++faults; next }
    count = split($3, words, " ")
    for (i = 1; i <= count && words[i] !~ /^[%$0-9(*-]/; ++i) {
      if ((words[i] ~ /^f/ && words[i] != "fs") || words[i] == "wait") { print "x87: " $0; ++faults; break }
    }
  }
  END {
    # A listing far too short for the code means the map was misread.
    if (instructions * 6 < end - start) { print instructions " instructions in " end - start " bytes of code"; ++faults }
    if (faults > 0) exit 1
    printf "%d instructions in %d bytes of code, none for an x87\n", instructions, end - start
  }' "$listing" >&2
