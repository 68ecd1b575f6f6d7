#!/usr/bin/env python3
"""recorded_input.py VANTOR FIXTURES DIR [--windowed]: each scripted drive of the fixture track,
headless, is recorded with --record-input and the recording replayed with --input-script: both runs
give the same results JSON (the wall time aside) and so the same final state hash. --windowed does
the keyboard drive in a window (under Xvfb), without shadows."""

import os
import sys

import fixture_race

# The run's script and its own switches (tests/app/CMakeLists.txt drives the same ones).
WHEEL = ["--mobile", "--steering", "wheel",
         "--set", "_VtrTapcraftManager/VtrTapcraftManager._EnableDrivingOptions=true",
         "--set", "_VtrTapcraftManager/VtrTapcraftManager._EnableAutoThrottle=true",
         "--set", "_VtrTapcraftManager/VtrTapcraftManager._EnableAutoGear=true",
         "--set", "_VtrTapcraftManager/VtrTapcraftManager._EnableTouchWheelSteer=true"]
RUNS = [("keyboard.json", []), ("phone_wheel.json", WHEEL), ("phone_tilt.json", ["--mobile"])]


def race(vantor, fixtures, folder, script, extra, results, record=None):
    return fixture_race.race(vantor, fixtures, folder, script, results,
                             extra + (["--record-input", record] if record else []))[0]


def main():
    vantor, fixtures, folder = sys.argv[1:4]
    windowed = "--windowed" in sys.argv[4:]
    runs = [("keyboard.json", ["--quality", "0"])] if windowed else [(s, ["--headless"] + e) for s, e in RUNS]
    os.makedirs(folder, exist_ok=True)
    failed = False
    for script, extra in runs:
        name = os.path.splitext(script)[0]
        recording = os.path.join(folder, name + ".recorded.json")
        played = race(vantor, fixtures, folder, os.path.join(fixtures, "input", script), extra,
                      os.path.join(folder, name + ".played.json"), recording)
        replayed = race(vantor, fixtures, folder, recording, extra, os.path.join(folder, name + ".replayed.json"))
        if played != replayed:
            print(f"{script}: the replayed recording gave other results (hash {played['hash']} then "
                  f"{replayed['hash']})")
            failed = True
        elif not played["racers"] or played["racers"][0]["status"] != "finished":
            print(f"{script}: the recorded drive did not finish, so the comparison shows little")
            failed = True
        else:
            print(f"{script}: recorded and replayed, hash {played['hash']}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
