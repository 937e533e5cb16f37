#!/bin/sh
# Tests docs/splice on a copy of its folder beside three small documents,
# with a stand-in for `figures` that prints its arguments, so that each
# region's text is known:
#   splice_test.sh SPLICE
set -u
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/man" "$tree/bench"
cp "$1" "$tree/docs/splice"
printf '#!/bin/sh\nprintf "# Heading\\n| a | %%s |\\n## Details\\nleft out\\n" "$1"\n' >"$tree/bench/run-cost"
printf '#!/bin/sh\necho "| partial |"; exit 3\n' >"$tree/bench/broken"
chmod +x "$tree/bench/run-cost" "$tree/bench/broken"
cat >"$tree/figures" <<'EOF'
#!/bin/sh
[ "$1" = fail ] && { echo "no such fragment" >&2; exit 1; }
[ "$1" = --roff ] && { shift; printf '%s\\c\n' "$*"; exit 0; }
printf '%s\n' "$*"
EOF
chmod +x "$tree/figures"
splice() { python3 "$tree/docs/splice" "$@" --figures "$tree/figures"; }
status=0
fail() { echo "FAILED: $*"; status=1; }

cat >"$tree/README.md" <<'EOF'
A figure <!-- begin inline "one two" --><!-- end --> in a sentence.

<!-- begin block 3
  4 -->
stale
<!-- end -->

    <!-- begin shown in a code block -->
EOF
printf '<!-- begin measured bench/run-cost b -->\nold counts\n<!-- end -->\n' >"$tree/CONTRIBUTING.md"
printf 'between\n<!-- begin measured bench/run-cost c -->\nold counts\n<!-- end -->\n' >>"$tree/CONTRIBUTING.md"
printf '<!-- begin measured bench/broken -->\nkept\n<!-- end -->\n' >>"$tree/CONTRIBUTING.md"
printf '.TH T 1\nabove\n.\\" begin edge 1 1.5\n.\\" end\n: after\n' >"$tree/man/regula-falsi.1"

out=$(splice check 2>&1) && fail "check passed on stale regions"
case $out in *"-stale"*"+block 3 4"*) ;; *) fail "check printed no diff: $out" ;; esac
splice update >/dev/null || fail "update failed"
grep -qx 'A figure <!-- begin inline "one two" -->inline one two<!-- end --> in a sentence.' "$tree/README.md" ||
  fail "inline region: $(head -1 "$tree/README.md")"
grep -qx 'edge 1 1.5\\c' "$tree/man/regula-falsi.1" || fail "the page's region is not escaped for roff"
grep -q 'old counts' "$tree/CONTRIBUTING.md" || fail "update rewrote a measured region"
out=$(splice check) || fail "check failed after update"
[ "$out" = "docs/splice: 6 regions checked in 3 documents, all up to date" ] || fail "check said: $out"

python3 "$tree/docs/splice" put CONTRIBUTING.md bench/run-cost >/dev/null || fail "put failed"
grep -q '^| a | b |$' "$tree/CONTRIBUTING.md" && grep -q '^| a | c |$' "$tree/CONTRIBUTING.md" &&
  grep -qx between "$tree/CONTRIBUTING.md" && ! grep -q 'Heading\|left out\|old counts' "$tree/CONTRIBUTING.md" ||
  fail "put wrote: $(cat "$tree/CONTRIBUTING.md")"

python3 "$tree/docs/splice" put CONTRIBUTING.md bench/broken 2>/dev/null && fail "put passed a failed command"
grep -q '^kept$' "$tree/CONTRIBUTING.md" && ! grep -q partial "$tree/CONTRIBUTING.md" ||
  fail "put wrote the output of a failed command"

# Each way to fail leaves the documents as they were and says why.
cp "$tree/README.md" "$tree/good"
for broken in '<!-- begin fail -->\n<!-- end -->' '<!-- begin unended -->' \
              '<!-- begin measured bench/none -->\n<!-- end -->'; do
  { cat "$tree/good"; printf "$broken\n"; } >"$tree/README.md"
  cp "$tree/README.md" "$tree/before"
  out=$(splice update 2>&1) && fail "update passed with $broken"
  case $out in "docs/splice: "*) ;; *) fail "no message for $broken: $out" ;; esac
  cmp -s "$tree/README.md" "$tree/before" || fail "a failed update wrote README.md"
done
exit $status
