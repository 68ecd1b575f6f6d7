#!/bin/sh
# bad_values.sh VANTOR SCENE: every bad value on the command line exits with code 2 and one
# message line ("vantor: ..." or the log's "error: ...") that names the option and what it allows.
# Each row: the pattern the message must match, then the arguments. SCENE is a small fixture for
# the values that are checked once the game has started.
vantor=$1
scene=$2
failed=0
run="--headless --scene $scene --frames 1"

check() {
  pattern=$1
  shift
  output=$("$vantor" "$@" 2>&1)
  code=$?
  messages=$(printf '%s\n' "$output" | grep -E '^(vantor|error): ')
  count=$(printf '%s\n' "$messages" | grep -c .)
  if [ "$code" -ne 2 ] || [ "$count" -ne 1 ] || ! printf '%s\n' "$messages" | grep -Eq -- "$pattern"; then
    printf 'vantor %s: exit code %s (expected 2), %s message lines (expected 1 matching /%s/):\n%s\n\n' \
      "$*" "$code" "$count" "$pattern" "$output"
    failed=1
  fi
}

check '--seconds must be a number greater than 0, got "0"'            --seconds 0
check '--seconds must be a number greater than 0, got "-1"'           --seconds -1
check '--seconds must be a number greater than 0, got "abc"'          --seconds abc
check '--seconds must be a number greater than 0, got "nan"'          --seconds nan
check '--seconds must be a number greater than 0, got "inf"'          --seconds inf
check '--frames must be a whole number greater than 0, got "0"'       --frames 0
check '--frames must be a whole number greater than 0, got "2.5"'     --frames 2.5
check '--frames excludes --seconds'                                    --frames 3 --seconds 2
check '--quality must be a quality level index \(0 Good, 1 Beautiful\), got "-1"' --quality -1
check '--quality must be a quality level index \(0 Good, 1 Beautiful\), got "99"' $run --quality 99
check '--screenshot-frame must be a whole number greater than 0'      --screenshot-frame 0
check '--steering must be "tilt" or "wheel", got "joystick"'          --steering joystick
check '--seed must be a whole number from 0 to 18446744073709551615, got "-5"' --seed -5
check '--seed must be a whole number from 0 to 18446744073709551615, got "1e3"' --seed 1e3
check '--frame-time must be a number of seconds from 0.0001 to 1, got "nan"' --frame-time nan
check '--frame-time must be a number of seconds from 0.0001 to 1, got "inf"' --frame-time inf
check '--frame-time must be a number of seconds from 0.0001 to 1, got "0"'   --frame-time 0
check '--window takes WIDTHxHEIGHT with each from 64 to 16384'        --window 12x
check '--screenshot needs a window and cannot go with --headless'    --headless --screenshot x.png
check '--set Bx/Rigidbody.mass=3: no scene of this run has an object "Bx" \(closest: "Box"' $run --set Bx/Rigidbody.mass=3
check '--results-json .*: the folder "/nonexistent" does not exist'   --headless --scene Demo-Sprint --frames 1 \
  --results-json /nonexistent/r.json
check '--input-script: File does not exist'                           --input-script /nonexistent/script.json
check "Input script \".*$(basename "$scene")\": /objects: unknown field" $run --input-script "$scene"
check 'The following argument was not expected: stray'               --seconds 2 stray
exit $failed
