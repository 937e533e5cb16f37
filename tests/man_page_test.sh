#!/bin/sh
# Checks the manual page: it renders without a single groff warning, and it
# quotes every prompt and message that the program prints.
#   man_page_test.sh PAGE SOURCE...
set -u
page=$1
shift
status=0

warnings=$(groff -t -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff warns about %s:\n%s\n' "$page" "$warnings"
  status=1
fi

text=$(groff -t -man -Tascii -P-cbou "$page" 2>/dev/null)
# Every string literal outside comments and includes is printed text; each, with its line breaks taken off,
# "%d" and "%s" shown as the page shows them (N, message) and the root's
# "%lf" left out, must
# appear in the page.  Read formats ("%lf" alone) are not printed text.
literals=$(grep -hvE '^[[:space:]]*(#|//)' "$@" | grep -oE '"[^"]*"' | sed -e 's/^"//' -e 's/"$//' \
  -e 's/\\n//g' -e 's/%d/N/g' -e 's/%s/message/g' -e 's/ *%lf$//' | grep -v '^%lf$' | grep -v '^$')
[ -n "$literals" ] || { echo "no printed strings found in $*"; exit 1; }

echo "$literals" | {
  missing=0
  while IFS= read -r literal; do
    case $text in
      *"$literal"*) ;;
      *) printf 'the manual page does not quote: "%s"\n' "$literal"; missing=1 ;;
    esac
  done
  exit $missing
} || status=1
exit $status
