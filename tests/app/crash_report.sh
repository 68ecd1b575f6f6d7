#!/bin/bash
# crash_report.sh HOME VANTOR FIXTURE: for each fatal signal, a running game is sent the signal; it
# must die of that signal, leave a symbolised report in the state folder and in its log, and the
# next start (and only that one) must name the report in one line.
set -u
home=$1 vantor=$2 fixture=$3
fail() { printf '%s\n' "$*"; exit 1; }

for signal in SEGV ABRT FPE ILL BUS; do
  rm -rf "$home" && mkdir -p "$home"
  export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state
  report=$XDG_STATE_HOME/vantor/last-crash.txt
  log=$home/crashed.log
  "$vantor" --headless --scene "$fixture" --seconds 100000000 --log-file "$log" >"$home/run.out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "seed:" "$log" 2>/dev/null && break; sleep 0.1; done
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, expected $expected; output: $(cat "$home/run.out")"
  [ -f "$report" ] || fail "SIG$signal: no report at $report"
  grep -q "crashed: SIG$signal" "$report" || fail "SIG$signal: the report does not name the signal: $(head -3 "$report")"
  # Symbolised: the runner's function by name, with its source file and line.
  grep -q "in vtr::RunApplication" "$report" || fail "SIG$signal: no symbolised frame in the report: $(cat "$report")"
  grep -Eq 'Source ".*runner\.cpp", line [0-9]+' "$report" || fail "SIG$signal: no source line in the report"
  grep -q "^error: Vantor Racing .* crashed: SIG$signal" "$log" || fail "SIG$signal: the log does not hold the report"
  grep -q "in vtr::RunApplication" "$log" || fail "SIG$signal: the log has no backtrace"

  next=$("$vantor" --headless --scene "$fixture" --frames 2 2>&1)
  lines=$(printf '%s\n' "$next" | grep -c "crashed")
  [ "$lines" -eq 1 ] || fail "SIG$signal: the next start has $lines lines about the crash: $next"
  printf '%s\n' "$next" | grep -qx "warning: The last run crashed; its report is in $report" ||
    fail "SIG$signal: the next start does not name $report: $next"
  after=$("$vantor" --headless --scene "$fixture" --frames 2 2>&1)
  printf '%s\n' "$after" | grep -q "last run crashed" && fail "SIG$signal: the crash is named again on the start after"
done
exit 0
