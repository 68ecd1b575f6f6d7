#!/bin/bash
# log_paths.sh HOME VANTOR FIXTURE: the log's first lines name every path the run uses, as the
# XDG folders of HOME make them.
set -u
home=$1 vantor=$2 fixture=$3
rm -rf "$home" && mkdir -p "$home"
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state
log=$home/run.log
"$vantor" --headless --scene "$fixture" --frames 2 --log-file "$log" >/dev/null 2>&1 || { echo "the run failed"; exit 1; }
# The paths come before the scene loads: within the first lines.
head=$(head -n 20 "$log")
status=0
while IFS='|' read -r name value; do
  printf '%s\n' "$head" | grep -qxF "  $name: $value" || { echo "no line \"  $name: $value\""; status=1; }
done <<TABLE
settings|$home/config/vantor/settings.json
leaderboard|$home/data/vantor/leaderboard.sqlite3
screenshots|$home/data/vantor/screenshots
saved templates|$home/data/vantor/templates
log|$log
crash report|$home/state/vantor/last-crash.txt
TABLE
for name in resources "generated resources"; do
  printf '%s\n' "$head" | grep -Eq "^  $name: /" || { echo "no absolute path for $name"; status=1; }
done
[ $status -eq 0 ] || printf 'the log begins:\n%s\n' "$head"
exit $status
