#!/usr/bin/env python3
"""Draws the lap telemetry of a results JSON (vantor --results-json FILE) to a PNG: speed along the
lap of each chosen racer's best lap, the first racer's braking zones shaded and every racer's gear
changes marked with the gear engaged.

    tools/telemetry/plot_lap.py results.json lap.png                   # the player against the winner
    tools/telemetry/plot_lap.py results.json lap.png --racer "AI Player 5" --racer Player

Needs matplotlib (Debian: python3-matplotlib). Racers are named as in the results; without
--racer the player (or the runner-up in a race without one) is drawn against the winner.
"""

import argparse
import json
import sys

# Brake commands above this (0..1) count as braking.
BRAKING_FROM = 0.1


def chosen_racers(results, names):
    """The racer records to draw, the first one's braking zones shaded."""
    racers = results.get("racers", [])
    if names:
        by_name = {racer["name"]: racer for racer in racers}
        missing = [name for name in names if name not in by_name]
        if missing:
            known = ", ".join(racer["name"] for racer in racers)
            raise SystemExit(f"plot_lap: no racer named {', '.join(missing)} (the results have {known})")
        return [by_name[name] for name in names]
    if not racers:
        raise SystemExit("plot_lap: the results have no racers")
    winner = racers[0]
    player = next((racer for racer in racers if racer.get("is_player")), None)
    if player is None or player is winner:
        player = racers[1] if len(racers) > 1 else None
    return [player, winner] if player is not None else [winner]


def best_lap(racer):
    """The telemetry lap of the racer's fastest completed lap, else its last recorded lap; None
    when nothing was recorded."""
    laps = {lap["lap"]: lap for lap in racer.get("telemetry", {}).get("laps", [])}
    times = [(time, number) for number, time in enumerate(racer.get("lap_times", []), start=1)
             if time is not None and number in laps]
    if times:
        return laps[min(times)[1]]
    return laps[max(laps)] if laps else None


def braking_zones(lap):
    """(start, end) distances of each stretch where the brake is held."""
    zones, start = [], None
    for distance, brake in zip(lap["distance"], lap["brake"]):
        braking = brake is not None and brake > BRAKING_FROM
        if braking and start is None:
            start = distance
        elif not braking and start is not None:
            zones.append((start, distance))
            start = None
    if start is not None:
        zones.append((start, lap["distance"][-1]))
    return zones


def gear_changes(lap):
    """(distance, gear) where a forward or reverse gear is engaged after another one; the neutral
    a gear change passes through is not a change of its own."""
    changes, previous = [], None
    for distance, gear in zip(lap["distance"], lap["gear"]):
        if gear == 0:
            continue
        if previous is not None and gear != previous:
            changes.append((distance, gear))
        previous = gear
    return changes


def draw(results, racers, out):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, axes = plt.subplots(figsize=(10, 4.5), dpi=100)
    for index, racer in enumerate(racers):
        lap = best_lap(racer)
        if lap is None:
            print(f"plot_lap: {racer['name']} has no lap telemetry", file=sys.stderr)
            continue
        line, = axes.plot(lap["distance"], lap["speed"], linewidth=1.6,
                          label=f"{racer['name']} ({racer.get('car', '')}), lap {lap['lap']}")
        if index == 0:
            for start, end in braking_zones(lap):
                axes.axvspan(start, end, color="tab:red", alpha=0.15, linewidth=0)
        for distance, gear in gear_changes(lap):
            speed = lap["speed"][lap["distance"].index(distance)]
            axes.plot([distance], [speed], marker="|", markersize=10, color=line.get_color())
            axes.annotate(str(gear), (distance, speed), textcoords="offset points", xytext=(0, 7),
                          ha="center", fontsize=7, color=line.get_color())
    axes.set_xlabel("distance along the lap (m)")
    axes.set_ylabel("speed (km/h)")
    axes.set_title(f"{results.get('scene', '')}: speed along the best lap (braking shaded, gears marked)")
    axes.set_ylim(bottom=0)
    axes.grid(alpha=0.3)
    axes.legend(loc="lower right", fontsize=8)
    figure.tight_layout()
    figure.savefig(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", help="a results JSON written by vantor --results-json")
    parser.add_argument("out", help="the PNG to write")
    parser.add_argument("--racer", action="append", default=[],
                        help="a racer's name as in the results; repeat for more (default: player and winner)")
    arguments = parser.parse_args()
    with open(arguments.results, encoding="utf-8") as f:
        results = json.load(f)
    draw(results, chosen_racers(results, arguments.racer), arguments.out)


if __name__ == "__main__":
    main()
