#!/bin/sh
# Runs a 32-bit x86 build on an emulated Pentium II, which has no SSE2: the
# program must say so in one line on standard error, print nothing on
# standard output, and exit 2, before it asks for anything.
#   no_sse2_test.sh QEMU_I386 PROGRAM
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1 1.5 0.000001 100 0.9\n' | "$1" -cpu pentium2 "$2" >"$work/out" 2>"$work/err"
status=$?
expected='regula-falsi: this build for 32-bit x86 needs a CPU with SSE2, which this one lacks'
failed=0
[ "$status" -eq 2 ] || { echo "exit status $status, not 2"; failed=1; }
[ ! -s "$work/out" ] || { echo "standard output is not empty:"; cat "$work/out"; failed=1; }
[ "$(cat "$work/err")" = "$expected" ] || { echo "standard error:"; cat "$work/err"; failed=1; }
# A Pentium III has SSE but not SSE2; a Nehalem has both, and the program
# runs as ever.
printf '1 1.5 0.000001 100 0.9\n' | "$1" -cpu pentium3 "$2" >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || { echo "a Pentium III, which has SSE but not SSE2, gave status $status"; failed=1; }
printf '1 1.5 0.000001 100 0.9\n' | "$1" -cpu Nehalem "$2" >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || { echo "a CPU with SSE2 gave status $status"; failed=1; }
exit $failed
