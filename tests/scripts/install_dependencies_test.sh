#!/usr/bin/env bash
# scripts/install-dependencies against stand-ins for dpkg-query, apt-get, sudo and sleep:
# which package states count as installed, and how it meets another package manager that
# holds a lock.
#   install_dependencies_test.sh PROJECT_ROOT WORK_FOLDER
set -uo pipefail
script=$1/scripts/install-dependencies
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# dpkg-query -W -f=... PACKAGE: the lines of state/PACKAGE, else installed; a state file
# holding "unknown" is a package that dpkg does not know.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
for package; do :; done
state="$FAKE/state/$package"
if [ ! -e "$state" ]; then
  echo "install ok installed"
elif [ "$(cat "$state")" = unknown ]; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
else
  cat "$state"
fi
EOF

# apt-get COMMAND ...: logged; fails as apt does while another apt holds the lock that
# COMMAND takes, as often as COMMAND.locked says ("always": every time), with the text
# of COMMAND.locked-text if there is one; or fails with the text of COMMAND.fails.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE/log"
command=
for word; do
  case $word in update | install) command=$word ;; esac
done
locked="$FAKE/$command.locked"
if [ -e "$locked" ]; then
  left=$(cat "$locked")
  if [ "$left" = always ] || [ "$left" -gt 0 ]; then
    [ "$left" = always ] || echo $((left - 1)) >"$locked"
    if [ -e "$FAKE/$command.locked-text" ]; then
      cat "$FAKE/$command.locked-text" >&2
    elif [ "$command" = update ]; then
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
      echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    else
      echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
      echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    fi
    exit 100
  fi
fi
if [ -e "$FAKE/$command.fails" ]; then
  cat "$FAKE/$command.fails" >&2
  exit 100
fi
echo "$command done"
echo "W: $command warned" >&2
EOF

cat >"$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
cat >"$work/bin/sleep" <<'EOF'
#!/usr/bin/env bash
echo "sleep $*" >>"$FAKE/log"
EOF
chmod +x "$work/bin/"*

# Runs the script in a fresh folder FAKE; its output in FAKE/out and FAKE/err.
run_case() {
  FAKE=$work/$1
  mkdir -p "$FAKE/state"
  : >"$FAKE/log"
}
run_script() {
  FAKE=$FAKE PATH="$work/bin:$PATH" "$script" >"$FAKE/out" 2>"$FAKE/err"
}
count() {  # count PATTERN: lines of the log that match
  grep -c -- "$1" "$FAKE/log"
}

# Which states of scdoc, one of the packages, count as installed. A line a package
# instance, as dpkg-query writes one for each architecture.
states=(
  "installed|install ok installed"
  "installed|install ok triggers-pending"
  "installed|install ok triggers-awaited"
  "installed|hold ok installed"
  "installed|deinstall ok config-files;install ok installed"
  "missing|install ok half-configured"
  "missing|install ok unpacked"
  "missing|install ok half-installed"
  "missing|deinstall ok config-files"
  "missing|install reinstreq half-installed"
  "missing|unknown ok not-installed"
  "missing|unknown"
)
for entry in "${states[@]}"; do
  expected=${entry%%|*}
  state=${entry#*|}
  run_case "state-${state//[^a-z]/_}"
  tr ';' '\n' <<<"$state" >"$FAKE/state/scdoc"
  run_script
  status=$?
  if [ $status -ne 0 ]; then
    fail "scdoc in the state \"$state\": exit $status: $(cat "$FAKE/err")"
  elif [ "$expected" = installed ] && [ -s "$FAKE/log" ]; then
    fail "scdoc in the state \"$state\" counts as installed, but apt-get ran: $(cat "$FAKE/log")"
  elif [ "$expected" = missing ] &&
    ! grep -qx 'apt-get install -y -qq --no-install-recommends scdoc' "$FAKE/log"; then
    fail "scdoc in the state \"$state\" is missing, but was not installed alone: $(cat "$FAKE/log")"
  fi
done

# The lists' lock held for two tries: a message once, then apt-get goes on, its output
# and warnings shown.
run_case lock-then-free
echo unknown >"$FAKE/state/scdoc"
echo 2 >"$FAKE/update.locked"
run_script
status=$?
if [ $status -ne 0 ] || [ "$(count '^apt-get update')" -ne 3 ] ||
  [ "$(count '^apt-get install')" -ne 1 ] || [ "$(count '^sleep')" -ne 2 ]; then
  fail "a lock held for two tries: exit $status, calls: $(cat "$FAKE/log")"
fi
if [ "$(grep -c 'waiting up to 10 minutes' "$FAKE/err")" -ne 1 ] ||
  ! grep -q 'held by process 4242 (unattended-upgr)' "$FAKE/err"; then
  fail "a lock held for two tries is not reported once with its holder: $(cat "$FAKE/err")"
fi
if ! grep -qx 'update done' "$FAKE/out" || ! grep -qx 'install done' "$FAKE/out" ||
  ! grep -qx 'W: install warned' "$FAKE/err"; then
  fail "apt-get's output after the wait is not shown: $(cat "$FAKE/out") / $(cat "$FAKE/err")"
fi

# The lock named in another language, here the downloads' lock.
run_case lock-in-german
echo unknown >"$FAKE/state/scdoc"
echo 1 >"$FAKE/install.locked"
echo "E: Sperre /var/cache/apt/archives/lock konnte nicht erlangt werden. Sie wird von Prozess 4242 (apt-get) gehalten." \
  >"$FAKE/install.locked-text"
run_script
status=$?
if [ $status -ne 0 ] || [ "$(count '^apt-get install')" -ne 2 ] ||
  ! grep -q 'Sperre /var/cache/apt/archives/lock' "$FAKE/err"; then
  fail "a lock named in German: exit $status, calls: $(cat "$FAKE/log"), errors: $(cat "$FAKE/err")"
fi

# A lock that is never given up: the wait is bounded, apt's own errors shown.
run_case lock-forever
echo unknown >"$FAKE/state/scdoc"
echo always >"$FAKE/install.locked"
run_script
status=$?
tries=$(count '^apt-get install')
if [ $status -eq 0 ] || [ "$tries" -ne 120 ] || [ "$(count '^sleep 5$')" -ne 119 ]; then
  fail "a lock never given up: exit $status after $tries tries"
fi
if ! grep -q 'kept its lock for 10 minutes' "$FAKE/err" ||
  ! grep -q '^E: Unable to acquire the dpkg frontend lock' "$FAKE/err"; then
  fail "a lock never given up is not reported: $(cat "$FAKE/err")"
fi

# Any other failure ends at once with apt's message and its status.
run_case other-failure
echo unknown >"$FAKE/state/scdoc"
echo "E: The repository 'http://deb.debian.org/debian bookworm Release' no longer has a Release file." \
  >"$FAKE/update.fails"
run_script
status=$?
if [ $status -ne 100 ] || [ "$(count '^apt-get')" -ne 1 ] || grep -q done "$FAKE/out" ||
  ! grep -q 'no longer has a Release file' "$FAKE/err" || grep -q waiting "$FAKE/err"; then
  fail "another failure: exit $status, calls: $(cat "$FAKE/log"), errors: $(cat "$FAKE/err")"
fi

[ $failures -eq 0 ] || exit 1
echo "install-dependencies: every case passed"
