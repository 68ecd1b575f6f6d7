#!/bin/bash
# crash_report.sh HOME VANTOR FIXTURE: for each fatal signal, a running game is sent the signal; it
# must die of that signal, leave a symbolised report in the state folder and in its log, and the
# next start (and only that one) must name the report in one line. A signal sent from outside may
# come in the middle of an allocation, where the symbolising (which allocates) cannot run: the
# report then keeps its raw frames and the game still dies of that signal, so each signal has three
# tries at a symbolised report.
set -u
home=$1 vantor=$2 fixture=$3
fail() { printf '%s\n' "$*"; return 1; }

attempt() {
  local signal=$1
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
  [ "$status" -eq "$expected" ] || { fail "SIG$signal: exit status $status, expected $expected; output: $(cat "$home/run.out")"; return 1; }
  [ -f "$report" ] || { fail "SIG$signal: no report at $report"; return 1; }
  grep -q "crashed: SIG$signal" "$report" || { fail "SIG$signal: the report does not name the signal: $(head -3 "$report")"; return 1; }
  # Symbolised: the runner's function by name, with its source file and line.
  grep -q "in vtr::RunApplication" "$report" || { fail "SIG$signal: no symbolised frame in the report: $(cat "$report")"; return 1; }
  grep -Eq 'Source ".*runner\.cpp", line [0-9]+' "$report" || { fail "SIG$signal: no source line in the report"; return 1; }
  grep -q "^error: Vantor Racing .* crashed: SIG$signal" "$log" || { fail "SIG$signal: the log does not hold the report"; return 1; }
  grep -q "in vtr::RunApplication" "$log" || { fail "SIG$signal: the log has no backtrace"; return 1; }

  next=$("$vantor" --headless --scene "$fixture" --frames 2 2>&1)
  lines=$(printf '%s\n' "$next" | grep -c "crashed")
  [ "$lines" -eq 1 ] || { fail "SIG$signal: the next start has $lines lines about the crash: $next"; return 1; }
  printf '%s\n' "$next" | grep -qx "warning: The last run crashed; its report is in $report" ||
    { fail "SIG$signal: the next start does not name $report: $next"; return 1; }
  after=$("$vantor" --headless --scene "$fixture" --frames 2 2>&1)
  printf '%s\n' "$after" | grep -q "last run crashed" && { fail "SIG$signal: the crash is named again on the start after"; return 1; }
  return 0
}

for signal in SEGV ABRT FPE ILL BUS; do
  attempt "$signal" || attempt "$signal" || attempt "$signal" || exit 1
done
exit 0
