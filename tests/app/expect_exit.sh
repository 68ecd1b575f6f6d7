#!/bin/sh
# expect_exit.sh CODE PATTERN COMMAND...: runs COMMAND, passes when it exits with CODE and its
# output (stdout and stderr) contains PATTERN (a grep -E pattern; "" matches anything).
code=$1; pattern=$2; shift 2
output=$("$@" 2>&1)
actual=$?
if [ "$actual" -ne "$code" ]; then
  printf 'expected exit code %s, got %s; output:\n%s\n' "$code" "$actual" "$output"
  exit 1
fi
if [ -n "$pattern" ] && ! printf '%s\n' "$output" | grep -Eq -- "$pattern"; then
  printf 'output does not contain /%s/:\n%s\n' "$pattern" "$output"
  exit 1
fi
exit 0
