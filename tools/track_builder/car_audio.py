"""The engine-sound fields of a car template (VtrCar_CarAudioAdvanced): four engine-loop bands
spread over the car's rpm range, each playing the synthesised loops of the car's sound character
at a pitch that follows the rpm, cross-faded where the bands overlap; the event, wind, skid and
rolling sounds. The clips are made at build time by tools/sound_synth."""

# The rpm each engine loop is synthesised at (tools/sound_synth/clip_catalogue.h, kEngineLoopRpm):
# a band plays its loop at pitch rpm / this speed, so the note rises with the rpm through a gear
# and drops at each up-shift.
ENGINE_LOOP_RPM = (1500, 3000, 4500, 6000)
BAND_OVERLAP = 400  # rpm two neighbouring bands share, cross-fading
LINEAR = [[0, 0, 1, 1], [1, 1, 1, 1]]
# Equal power across an overlap: the lower band's curve serves both sides, fade(1 - f) and fade(f).
EQUAL_POWER = [[0, 0, 1.5708, 1.5708], [1, 1, 0, 0]]
# Loop volume by rpm / EngineMaxRPM: louder as the engine revs, quieter off the throttle; at most
# about half volume, so that a grid of engines revving side by side stays clear of clipping.
REV_UP_VOLUME = [[0, 0.3, 0.25, 0.25], [1, 0.55, 0.25, 0.25]]
REV_DOWN_VOLUME = [[0, 0.2, 0.15, 0.15], [1, 0.35, 0.15, 0.15]]


def _round(value, digits=3):
    return round(value, digits)


def engine_bands(character, engine):
    """The RPMLevels of a car whose EngineData is ENGINE, with the loops of CHARACTER."""
    low = engine.get("EngineMinRPM", 1000) - 200
    high = engine.get("EngineMaxRPM", 8000) + 400  # the limiter lets the engine overshoot a little
    width = (high - low) / len(ENGINE_LOOP_RPM)
    bands = []
    for i, reference in enumerate(ENGINE_LOOP_RPM):
        band_low = low + i * width - (BAND_OVERLAP / 2 if i > 0 else 0)
        band_high = low + (i + 1) * width + (BAND_OVERLAP / 2 if i + 1 < len(ENGINE_LOOP_RPM) else 0)
        clip = "sounds/engine_%s_%d_" % (character, i + 1)
        bands.append({
            "offSound": clip + "off", "onSound": clip + "on",
            "rpmLow": _round(band_low, 1), "rpmHigh": _round(band_high, 1),
            "fadeCurve": EQUAL_POWER, "pitchCurve": LINEAR,
            "pitchMin": _round(band_low / reference), "pitchMax": _round(band_high / reference),
        })
    return bands


def audio_fields(character, engine):
    return {
        "TurboPopHigh": "sounds/turbo_blowoff", "TurboWaste": "sounds/turbo_wastegate",
        "Skid": "sounds/skid_asphalt", "SpeedHiss": "sounds/wind", "SurfaceSound": "sounds/surface_asphalt",
        "BackfireShort": "sounds/backfire_short", "BackfireLong": "sounds/backfire_long",
        "HardCrash": "sounds/crash", "GearChange": "sounds/gear_change",
        "RPMLevels": engine_bands(character, engine),
        "RevUpVolume": REV_UP_VOLUME, "RevDownVolume": REV_DOWN_VOLUME,
    }
