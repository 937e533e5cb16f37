#!/bin/sh
# Checks the manual page: it renders without a single groff warning, and it
# quotes every prompt and message that the program prints.
#   man_page_test.sh PAGE SOURCE...
set -u
page=$1
shift
status=0

# At the default width, and at the wide screen that lintian renders on.
warnings=$(groff -t -man -ww -z "$page" 2>&1; groff -t -man -ww -z -rLL=120n -Tutf8 "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff warns about %s:\n%s\n' "$page" "$warnings"
  status=1
fi

# Rendered on lines long enough that no message is broken across two.
text=$(groff -t -man -rLL=400n -Tascii -P-cbou "$page" 2>/dev/null)
# Every string literal outside comments and includes is printed text.  Its
# line breaks are taken off, and it is cut at each conversion ("%s", "%d",
# the root's "%lf", the shortest real's "%.*g"), which the page shows by a
# placeholder or an example; each piece of four or more characters must
# appear in the page.  Conversions alone ("%lf" to read, "%.*g", "nan") are
# no text of their own.
pieces=$(grep -hvE '^[[:space:]]*(#|//)' "$@" | grep -oE '"[^"]*"' | sed -e 's/^"//' -e 's/"$//' \
  -e 's/\\n//g' | sed -e 's/%[-+ #0-9.*]*l*[dsgf]/\n/g' | grep -E '.{4}')
[ -n "$pieces" ] || { echo "no printed strings found in $*"; exit 1; }

echo "$pieces" | {
  missing=0
  while IFS= read -r piece; do
    case $text in
      *"$piece"*) ;;
      *) printf 'the manual page does not quote: "%s"\n' "$piece"; missing=1 ;;
    esac
  done
  exit $missing
} || status=1
exit $status
