#!/usr/bin/env python3
"""journey.py VANTOR SCRIPT DIR: plays the whole journey windowed from the input script SCRIPT
(name, steering, race choice, car 2, the race, its results, Retry, pause, Home, quit), keeping the
settings, the results JSON and every F12 screenshot in DIR/windowed; then starts the game again and
checks that the name and the steering choice survived. Then plays SCRIPT headless in DIR/headless,
which ends at the first race's results, and checks them; and once more headless as on a phone
(--mobile). Exit 0 when everything holds."""

import glob
import json
import os
import shutil
import subprocess
import sys


def run(vantor, folder, *args):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "data"), XDG_STATE_HOME=os.path.join(folder, "state"))
    done = subprocess.run([vantor, "--settings-dir", os.path.join(folder, "settings")] + list(args), env=env,
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit("vantor %s exited %d:\n%s" % (" ".join(args), done.returncode, done.stderr[-3000:]))
    return done.stderr


def settings(folder):
    with open(os.path.join(folder, "settings", "settings.json"), encoding="utf-8") as f:
        return {e["key"]: e.get("string", e.get("int")) for e in json.load(f)["entries"]}


def expect(what, actual, wanted):
    if actual != wanted:
        sys.exit("%s: %r, expected %r" % (what, actual, wanted))


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def expect_race(results, car="car_sports"):
    with open(results, encoding="utf-8") as f:
        race = json.load(f)
    expect("race type", race["race_type"], "TimeAttack")
    expect("laps", race["laps"], 1)
    players = [r for r in race["racers"] if r["is_player"]]
    expect("player rows", [(r["name"], r["car"]) for r in players], [("Ada", car)])


def main(vantor, script, top):
    folder = fresh(os.path.join(top, "windowed"))
    results = os.path.join(folder, "results.json")
    run(vantor, folder, "--input-script", script, "--results-json", results, "--frames", "3000")
    stored = settings(folder)
    expect("stored name", stored.get("KelvaneUserName"), "Ada")
    expect("stored steering", stored.get("SteerChoice"), 1)
    expect_race(results)
    shots = glob.glob(os.path.join(folder, "data", "vantor", "screenshots", "*.png"))
    if len(shots) < 12:
        sys.exit("%d screenshots saved, one per screen expected" % len(shots))
    # The second start: straight to the menu (no name entry), the choices kept.
    log = run(vantor, folder, "--screenshot", os.path.join(folder, "second_start.png"), "--screenshot-frame", "30",
              "--frames", "35")
    stored = settings(folder)
    expect("name after the second start", stored.get("KelvaneUserName"), "Ada")
    expect("steering after the second start", stored.get("SteerChoice"), 1)
    if "Exit code 0" not in log:
        sys.exit("the second start did not end cleanly:\n" + log[-2000:])

    folder = fresh(os.path.join(top, "headless"))
    results = os.path.join(folder, "results.json")
    run(vantor, folder, "--headless", "--input-script", script, "--results-json", results)
    expect_race(results)

    # As on a phone: the mouse is the finger, the phone cars race.
    folder = fresh(os.path.join(top, "phone"))
    results = os.path.join(folder, "results.json")
    run(vantor, folder, "--headless", "--mobile", "--input-script", script, "--results-json", results)
    expect_race(results, "car_sports_phone")


if __name__ == "__main__":
    main(*sys.argv[1:4])
