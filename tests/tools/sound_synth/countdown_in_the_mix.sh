#!/bin/sh
# countdown_in_the_mix.sh VANTOR MIX_CHECK FOLDER: records the start of a headless circuit race and
# measures it. Passes when the mix check hears five countdown beeps 55 frames (0.917 s) apart and
# the start signal once, one frame (about 17 ms) after the last beep, which it cuts off.
vantor=$1; check=$2; folder=$3
mkdir -p "$folder" || exit 1
recording="$folder/countdown.wav"
if ! "$vantor" --headless --scene Demo-Circuit --seed 3 --seconds 6 --audio-out "$recording" >"$folder/run.log" 2>&1; then
  echo "the run failed:"; cat "$folder/run.log"; exit 1
fi
report=$("$check" "$recording") || { echo "the mix check failed: $report"; exit 1; }
printf '%s\n' "$report" | awk '
  /^countdown beep/ { n = split($0, f, ": "); beeps = f[2] }
  /^start signal/ { n = split($0, f, ": "); starts = f[2] }
  END {
    nb = split(beeps, b, " s ?"); ns = split(starts, s, " s ?")
    if (b[nb] == "") nb--; if (s[ns] == "") ns--
    if (nb != 5) { printf "expected 5 beeps, heard %d: %s\n", nb, beeps; exit 1 }
    for (i = 2; i <= nb; i++) {
      gap = b[i] - b[i - 1]
      if (gap < 0.89 || gap > 0.94) { printf "beeps %d and %d are %.2f s apart: %s\n", i - 1, i, gap, beeps; exit 1 }
    }
    if (ns != 1) { printf "expected the start signal once, heard it %d times: %s\n", ns, starts; exit 1 }
    lag = s[1] - b[nb]
    if (lag < 0.005 || lag > 0.035) { printf "the start signal comes %.3f s after the last beep\n", lag; exit 1 }
    print "five beeps and the start signal, apart"
  }' || { printf '%s\n' "$report"; exit 1; }
