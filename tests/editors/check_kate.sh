#!/usr/bin/env bash
# Checks editors/brimlow-asm.xml with xmllint and with the highlighter that Kate,
# KWrite and Qt Creator share: check_kate.sh PROJECT_ROOT.
# Exit 77 (a skipped test) when a tool is missing.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
definition=$root/editors/brimlow-asm.xml

for tool in xmllint:libxml2-utils kate-syntax-highlighter:libkf5syntaxhighlighting-tools; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "${tool%%:*} is missing (Debian package ${tool#*:}): not checked"
    exit 77
  fi
done

xmllint --noout "$definition"

# The highlighter finds the definition only where it is installed, and sees no
# other copy of it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/org.kde.syntax-highlighting/syntax" "$work/config" "$work/cache"
cp "$definition" "$work/data/org.kde.syntax-highlighting/syntax/"
export XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data XDG_CONFIG_HOME=$work/config
export XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen

status=0
fail() {
  echo "$*"
  status=1
}

# Runs the highlighter on a file, picked by its name alone; any warning about
# the definition fails the check.
highlight() {
  local file=$1
  shift
  if ! kate-syntax-highlighter "$@" "$root/$file" >"$work/out" 2>"$work/err"; then
    fail "$file: the highlighter failed"
  fi
  if [ -s "$work/err" ]; then
    fail "$file: the highlighter warned:"
    cat "$work/err"
  fi
}

names=$(sed -n 's/.*<itemData name="\([^"]*\)".*/\1/p' "$definition" | paste -sd '|')
escape=$(printf '\033')
files=$(awk '!/^[ \t]*(#|$)/ { print $1 }' "$here/expected.txt" | sort -u)
for example in "$root"/examples/*.asm; do
  files+=$'\n'examples/$(basename "$example")
done
for file in $(echo "$files" | sort -u); do
  highlight "$file" -f html
  if ! grep -q 'Definition (Brimlow Assembler)' "$work/out"; then
    fail "$file: not taken for a Quorrel source:"
    grep 'generator' "$work/out" || true
  fi
  highlight "$file" -f ansi -b --syntax-trace format
  sed "s/$escape\[[0-9;]*[mK]//g" "$work/out" >"$work/trace"
  clean=0
  case $file in examples/*) clean=1 ;; esac
  awk -v names="$names" -v path="$file" -v clean=$clean \
      -f "$here/trace_formats.awk" "$here/expected.txt" "$work/trace" || status=1
done

# In the HTML of a sample program, a mnemonic, a label and a comment each look
# different.
highlight examples/countdown.asm -f html
style_of() {
  grep -o "<span style=\"[^\"]*\">$1</span>" "$work/out" | head -n 1 | sed 's/">.*//'
}
mnemonic=$(style_of PRINT)
label=$(style_of '\.loop')
comment=$(style_of ';[^<]*')
if [ -z "$mnemonic" ] || [ -z "$label" ] || [ -z "$comment" ]; then
  fail "examples/countdown.asm: no styled mnemonic, label or comment in the HTML"
elif [ "$mnemonic" = "$label" ] || [ "$mnemonic" = "$comment" ] || [ "$label" = "$comment" ]; then
  fail "examples/countdown.asm: mnemonic ($mnemonic), label ($label) and comment ($comment) do not all differ"
fi

exit $status
