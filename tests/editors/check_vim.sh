#!/usr/bin/env bash
# Checks editors/vim with a bare Vim: check_vim.sh PROJECT_ROOT.
# Exit 77 (a skipped test) when no Vim with syntax support is installed.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v vim >/dev/null || ! vim --version | grep -q '+syntax'; then
  echo "no vim with syntax support (Debian package vim): not checked"
  exit 77
fi

clean=()
for file in "$root"/examples/*.asm; do
  clean+=("'examples/$(basename "$file")'")
done
clean_list=$(IFS=,; echo "[${clean[*]}]")

vim -Es -N -n -u NONE -i NONE \
    -c "set runtimepath^=$root/editors/vim" \
    -c "let g:root = '$root'" \
    -c "let g:table = '$here/expected.txt'" \
    -c "let g:clean = $clean_list" \
    -c "let g:foreign = 'tests/editors/foreign.asm'" \
    -S "$here/check_vim.vim" </dev/null
