"""The fixture track's 17 s drive, run by the app tests that compare races: one vantor run with its
own settings, data and state under FOLDER, its results JSON read back without the wall time."""

import json
import os
import subprocess
import sys


def race(vantor, fixtures, folder, script, results, extra):
    """Runs the drive of SCRIPT with EXTRA switches, writing RESULTS; returns the results (the wall
    time left out) and the run's log. Exits with the command and its output when the run fails."""
    command = [vantor, "--scene", os.path.join(fixtures, "player_track.json"), "--seed", "7",
               "--seconds", "17", "--input-script", script, "--results-json", results] + extra
    environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                       XDG_DATA_HOME=os.path.join(folder, "data"), XDG_STATE_HOME=os.path.join(folder, "state"))
    done = subprocess.run(command, env=environment, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} exited {done.returncode}:\n{done.stdout}{done.stderr}")
    with open(results, encoding="utf-8") as f:
        data = json.load(f)
    data.pop("wall_seconds")
    return data, done.stderr
