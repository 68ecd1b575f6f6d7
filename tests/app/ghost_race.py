#!/usr/bin/env python3
"""ghost_race.py VANTOR FIXTURES DIR [--windowed]: the keyboard drive of the fixture track, raced
four times with one data folder. The first race keeps the ghost of its lap; the second drives with
it, the third with --no-ghost, the fourth with the ghost file cut short (refused in one warning).
All four give the same results JSON (the wall time aside) and the same state hash at every physics
step: the ghost changes nothing of the race. --windowed races in a window (under Xvfb), where the
ghost is drawn, without shadows."""

import os
import shutil
import sys

import fixture_race

GHOST = os.path.join("data", "vantor", "ghosts", "player_track__car_muscle.ghost")


def race(vantor, fixtures, folder, name, extra):
    steps = os.path.join(folder, name + ".steps")
    results, log = fixture_race.race(vantor, fixtures, folder, os.path.join(fixtures, "input", "keyboard.json"),
                                     os.path.join(folder, name + ".json"), extra + ["--hash-every-step", steps])
    with open(steps, encoding="utf-8") as f:
        return results, f.read(), log


def main():
    vantor, fixtures, folder = sys.argv[1:4]
    extra = ["--quality", "0"] if "--windowed" in sys.argv[4:] else ["--headless"]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    ghost = os.path.join(folder, GHOST)
    problems = []

    first, first_steps, log = race(vantor, fixtures, folder, "first", extra)
    if not first["racers"] or first["racers"][0]["status"] != "finished":
        problems.append("the first drive did not finish, so the comparison shows little")
    if "The ghost of lap 1 (" not in log or not os.path.isfile(ghost):
        problems.append(f"the first race kept no ghost in {ghost}:\n{log}")

    with_ghost = race(vantor, fixtures, folder, "with_ghost", extra)
    if "The ghost of the best lap on player_track with car_muscle drives lap 1" not in with_ghost[2]:
        problems.append(f"the second race did not drive the ghost:\n{with_ghost[2]}")
    without = race(vantor, fixtures, folder, "no_ghost", extra + ["--no-ghost"])
    if "The ghost" in without[2]:
        problems.append(f"--no-ghost still read or kept a ghost:\n{without[2]}")

    with open(ghost, "r+b") as f:
        f.truncate(os.path.getsize(ghost) // 2)
    refused = race(vantor, fixtures, folder, "refused", extra)
    warnings = [line for line in refused[2].splitlines() if "VANTOR WARNING" in line]
    if len(warnings) != 1 or f'{ghost}" is truncated! It is not shown' not in refused[2]:
        problems.append(f"the cut ghost was not refused in one warning:\n{refused[2]}")

    for name, (results, steps, _) in (("with the ghost", with_ghost), ("with --no-ghost", without),
                                       ("with a refused ghost", refused)):
        if results != first:
            problems.append(f"the race {name} gave other results (hash {first['hash']} then {results['hash']})")
        elif steps != first_steps:
            problems.append(f"the race {name} parted from the first at some physics step")
    print("\n".join(problems) if problems else f"four races, one hash {first['hash']}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
