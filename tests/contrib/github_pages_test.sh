#!/usr/bin/env bash
# contrib/github-pages/publish.yml without GitHub: the scripts and build outputs it names
# exist, its layout step makes the site from the page's files, its actions are pinned and
# only the publishing job may write.
#   github_pages_test.sh PROJECT_ROOT WORK_FOLDER
set -uo pipefail
root=$1
work=$2
workflow=$root/contrib/github-pages/publish.yml
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The text of a step's run block, as GitHub hands it to the shell.
run_block() {
  awk -v step="- name: $1" '
    index($0, step) { in_step = 1; next }
    in_step && run_indent == "" && /^ *- name:/ { exit }
    in_step && run_indent == "" && /run: \|/ { run_indent = match($0, /[^ ]/); next }
    run_indent != "" {
      if ($0 ~ /^ *$/) { print ""; next }
      indent = match($0, /[^ ]/)
      if (indent <= run_indent) { exit }
      if (block_indent == "" || indent < block_indent) { block_indent = indent }
      print substr($0, block_indent)
    }' "$workflow"
}

[ -f "$workflow" ] || {
  echo "FAIL: no $workflow"
  exit 1
}

for script in $(grep -oE 'scripts/[A-Za-z0-9_-]+' "$workflow" | sort -u); do
  [ -x "$root/$script" ] || fail "the workflow runs $script, which is no executable script"
done
grep -q 'scripts/install-dependencies' "$workflow" || fail "the workflow installs nothing"
grep -q 'scripts/web' "$workflow" || fail "the workflow does not build the page"

# The files it publishes are what the web build makes.
published=$(grep -oE 'build/web/[A-Za-z0-9_.-]+' "$workflow" | sort -u)
[ -n "$published" ] || fail "the workflow publishes no file of build/web"
for file in $published; do
  grep -qF "\${CMAKE_BINARY_DIR}/${file#build/web/}" "$root/web/CMakeLists.txt" ||
    fail "$file is not built by web/CMakeLists.txt"
done

# The layout step on stand-ins for the build's files.
layout=$(run_block "Lay out the site")
if [ -z "$layout" ]; then
  fail "no step 'Lay out the site' with a run block"
else
  mkdir -p "$work/build/web"
  for file in brimlow.html brimlow.mjs brimlow-machine.mjs; do
    echo "the $file" >"$work/build/web/$file"
  done
  (cd "$work" && bash -e -c "$layout") || fail "the layout step failed"
  listed=$(cd "$work/site" 2>/dev/null && ls -A | tr '\n' ' ')
  [ "$listed" = "brimlow-machine.mjs brimlow.mjs index.html " ] ||
    fail "the site holds: $listed"
  [ "$(cat "$work/site/index.html" 2>/dev/null)" = "the brimlow.html" ] ||
    fail "index.html is not the page"
  grep -qE '^ +path: site$' "$workflow" || fail "the upload takes another folder than site"
fi

# Every action at a commit, its version in a comment.
while read -r line; do
  [[ $line =~ uses:\ [A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+@[0-9a-f]{40}\ \#\ v[0-9] ]] ||
    fail "not pinned to a commit: $line"
done < <(grep -E '^ *(- )?uses:' "$workflow")
grep -q 'actions/upload-pages-artifact@' "$workflow" || fail "no upload-pages-artifact"
grep -q 'actions/deploy-pages@' "$workflow" || fail "no deploy-pages"

# Reading for the whole workflow; writing for the publishing job alone.
before_deploy=$(sed -n '1,/^  deploy:$/p' "$workflow")
grep -q '^  deploy:$' "$workflow" || fail "no deploy job"
grep -qE '^  contents: read$' <<<"$before_deploy" || fail "the workflow's permissions are not contents: read"
grep -qE 'write' <<<"$before_deploy" && fail "a job before deploy may write"
deploy=$(sed -n '/^  deploy:$/,$p' "$workflow")
for permission in 'pages: write' 'id-token: write'; do
  grep -qE "^      $permission$" <<<"$deploy" || fail "the deploy job lacks $permission"
done
[ "$(grep -cE ':\s*write' <<<"$deploy")" -eq 2 ] || fail "the deploy job may write more than Pages needs"
grep -q 'write-all' "$workflow" && fail "write-all"
grep -qE '^    container: debian:bookworm$' "$workflow" || fail "the build does not run on Debian 12"

# The README's copy command takes the workflow from where it is.
grep -qF 'cp contrib/github-pages/publish.yml .github/workflows/' "$root/contrib/github-pages/README.md" ||
  fail "the README does not say how to copy the workflow into place"

[ $failures -eq 0 ] && echo "github pages workflow: all passed"
exit $((failures > 0))
