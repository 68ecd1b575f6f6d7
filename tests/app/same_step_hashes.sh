#!/bin/sh
# same_step_hashes.sh DIR COMMAND...: runs COMMAND twice, adding --hash-every-step DIR/first.txt and
# then DIR/second.txt; passes when both runs exit 0 and wrote the same step hashes, at least one.
# Otherwise it names the first step where the runs part.
dir=$1; shift
mkdir -p "$dir" || exit 1
for run in first second; do
  rm -f "$dir/$run.txt"
  if ! output=$("$@" --hash-every-step "$dir/$run.txt" 2>&1); then
    printf 'the %s run failed:\n%s\n' "$run" "$output"
    exit 1
  fi
done
if [ ! -s "$dir/first.txt" ]; then
  echo "no step hashes were written"
  exit 1
fi
if ! cmp -s "$dir/first.txt" "$dir/second.txt"; then
  printf 'the runs part at step:\n'
  diff "$dir/first.txt" "$dir/second.txt" | head -n 4
  exit 1
fi
echo "$(wc -l < "$dir/first.txt") equal step hashes"
exit 0
