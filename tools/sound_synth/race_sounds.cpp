// The race's own sounds: the countdown beep and the start signal (plain tones a player tells
// apart at once), the checkpoint chime, the win and loss jingles, and three music loops of eight
// bars each, drums, bass, chords and an arpeggio, rendered round the loop so that they repeat
// without a seam.

#include <cmath>

#include "tools/sound_synth/clip_catalogue.h"

namespace vtr::synth {
namespace {

float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

Samples Tone(float seconds, float hertz, float gain) {
    Samples out(static_cast<size_t>(Frames(seconds)));
    AddNote(out, Note{0.0f, seconds, hertz, gain, 3, 2.0f, 0.004f, 20.0f}, false);
    return out;
}

// Notes of one instrument, one after another.
Samples Melody(float seconds, std::initializer_list<Note> notes) {
    Samples out(static_cast<size_t>(Frames(seconds)));
    for (const Note& note : notes) AddNote(out, note, false);
    Normalise(out, 0.8f);
    return out;
}

Samples Checkpoint() {
    // Two bell strokes, a fifth apart.
    return Melody(0.7f, {Note{0.0f, 0.6f, NoteHz(84), 0.6f, 4, 1.6f, 0.002f, 0.25f},
                         Note{0.09f, 0.6f, NoteHz(91), 0.5f, 4, 1.6f, 0.002f, 0.3f}});
}

// A jingle: NOTES (midi) one after another, STEP seconds apart, each SHORT seconds long but the
// last, which is held for HELD seconds and rings out over HELDTAU; TONE gives their gain, colour
// and attack and the others' decay. The whole is brought to PEAK.
struct Jingle {
    float seconds;
    int notes[4];
    float step;
    float shortLength;
    float held;
    Note tone;
    float heldTau;
    float peak;
};

Samples Play(const Jingle& jingle) {
    Samples out(static_cast<size_t>(Frames(jingle.seconds)));
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Note note = jingle.tone;
        note.start = jingle.step * static_cast<float>(i);
        note.seconds = last ? jingle.held : jingle.shortLength;
        note.hertz = NoteHz(jingle.notes[i]);
        if (last) note.tau = jingle.heldTau;
        AddNote(out, note, false);
    }
    Normalise(out, jingle.peak);
    return out;
}

// C major rising to the octave, the last note held.
const Jingle kRaceWon = {.seconds = 2.4f,
                         .notes = {72, 76, 79, 84},
                         .step = 0.18f,
                         .shortLength = 0.17f,
                         .held = 1.8f,
                         .tone = {.gain = 0.5f, .harmonics = 6, .slope = 1.0f, .attack = 0.005f, .tau = 0.4f},
                         .heldTau = 0.9f,
                         .peak = 0.8f};
// Four falling notes, each a semitone lower, the last one long.
const Jingle kRaceLost = {.seconds = 2.0f,
                          .notes = {67, 66, 65, 64},
                          .step = 0.35f,
                          .shortLength = 0.33f,
                          .held = 0.95f,
                          .tone = {.gain = 0.5f, .harmonics = 5, .slope = 1.3f, .attack = 0.01f, .tau = 0.5f},
                          .heldTau = 0.6f,
                          .peak = 0.75f};

struct Song {
    float bpm;
    int key;              // midi note of the tonic, bass octave
    int chords[8];        // semitones above the key, one chord a bar
    bool minor[8];        // the chord's third is minor
    bool fourOnTheFloor;  // a kick on every beat rather than on 1 and 3
    unsigned seed;
};

float BarSeconds(const Song& song) {
    return 4.0f * 60.0f / song.bpm;
}

// Adds a drum hit at START: a kick (falling sine), a snare (tone and noise) or a hi-hat (noise).
enum class Drum { Kick, Snare, Hat };
void AddDrum(Samples& out, Noise& noise, float start, Drum drum, float gain) {
    BandPass snare(1800.0f, 0.9f);
    BandPass hat(8000.0f, 1.2f);
    const float seconds = drum == Drum::Hat ? 0.06f : 0.3f;
    const int first = Frames(start);
    float phase = 0.0f;
    for (int i = 0; i < Frames(seconds); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        float value = 0.0f;
        switch (drum) {
            case Drum::Kick:
                phase += kTwoPi * (45.0f + 80.0f * std::exp(-t / 0.03f)) / static_cast<float>(kRate);
                value = std::sin(phase) * Decay(t, 0.001f, 0.12f);
                break;
            case Drum::Snare:
                value = (0.5f * std::sin(kTwoPi * 190.0f * t) + 2.0f * snare.Process(noise.Next())) *
                        Decay(t, 0.001f, 0.07f);
                break;
            case Drum::Hat:
                value = 2.0f * hat.Process(noise.Next()) * Decay(t, 0.001f, 0.015f);
                break;
        }
        AddWrapped(out, first + i, gain * value);
    }
}

Samples Music(const Song& song) {
    const float bar = BarSeconds(song);
    const float beat = bar / 4.0f;
    Samples out(static_cast<size_t>(Frames(8.0f * bar)));
    Noise noise(song.seed);
    for (int b = 0; b < 8; ++b) {
        const float barStart = bar * static_cast<float>(b);
        const int root = song.key + song.chords[b];
        const int third = root + (song.minor[b] ? 3 : 4);
        const int fifth = root + 7;
        // Chords: a soft pad over the whole bar, an octave and a half above the bass.
        for (const int n : {root + 12, third + 12, fifth + 12}) {
            AddNote(out, Note{barStart, bar, NoteHz(n), 0.08f, 3, 1.5f, 0.15f, 2.5f}, true);
        }
        for (int e = 0; e < 8; ++e) {
            const float at = barStart + 0.5f * beat * static_cast<float>(e);
            // Bass on the eighths, the octave on the off-beats.
            AddNote(
                out,
                Note{at, 0.45f * beat, NoteHz(root + (e % 2 == 1 ? 12 : 0)), 0.22f, 4, 1.0f, 0.004f, 0.12f},
                true);
            AddDrum(out, noise, at, Drum::Hat, e % 2 == 1 ? 0.12f : 0.07f);
        }
        for (int q = 0; q < 4; ++q) {
            const float at = barStart + beat * static_cast<float>(q);
            if (song.fourOnTheFloor || q % 2 == 0) AddDrum(out, noise, at, Drum::Kick, 0.6f);
            if (q % 2 == 1) AddDrum(out, noise, at, Drum::Snare, 0.35f);
        }
        // Arpeggio in sixteenths over the second half of each pair of bars.
        if (b % 2 == 1) {
            const int tones[] = {root + 24, third + 24, fifth + 24, third + 24};
            for (int s = 0; s < 16; ++s) {
                if (noise.Unit() < 0.25f) continue;  // rests, drawn from the song's seed
                AddNote(out,
                        Note{barStart + 0.25f * beat * static_cast<float>(s), 0.22f * beat,
                             NoteHz(tones[s % 4]), 0.1f, 5, 1.2f, 0.003f, 0.08f},
                        true);
            }
        }
    }
    // Music is the background: its peaks stay below half scale.
    Normalise(out, 0.4f);
    return out;
}

const Song kSongs[] = {
    {120.0f, 45, {0, 0, 5, 5, 7, 7, 3, 5}, {true, true, true, true, false, false, false, true}, false, 201},
    {128.0f,
     40,
     {0, 8, 3, 10, 0, 8, 10, 7},
     {true, false, false, false, true, false, false, false},
     true,
     203},
    {140.0f,
     43,
     {0, 5, 7, 5, 0, 5, 7, 7},
     {false, false, false, false, false, false, false, false},
     true,
     207},
};

}  // namespace

void AddRaceRecipes(std::vector<Recipe>& recipes) {
    // The countdown beeps at A5, the start an octave higher and longer.
    recipes.push_back({Shape("sounds/countdown_beep", false, 0.3f, 0.2f, 0.5f, 880.0f),
                       [] { return Tone(0.3f, 880.0f, 0.6f); }});
    recipes.push_back({Shape("sounds/race_start", false, 0.9f, 0.2f, 0.5f, 1760.0f),
                       [] { return Tone(0.9f, 1760.0f, 0.6f); }});
    recipes.push_back({Shape("sounds/checkpoint", false, 0.7f, 0.05f, 0.35f, NoteHz(84), 0.08f), Checkpoint});
    recipes.push_back({Shape("sounds/race_won", false, 2.4f, 0.05f, 0.4f, NoteHz(72), 0.15f),
                       [] { return Play(kRaceWon); }});
    recipes.push_back({Shape("sounds/race_lost", false, 2.0f, 0.05f, 0.4f, NoteHz(67), 0.3f),
                       [] { return Play(kRaceLost); }});
    for (int i = 0; i < 3; ++i) {
        const Song& song = kSongs[i];
        recipes.push_back(
            {Shape("sounds/music_" + std::to_string(i + 1), true, 8.0f * BarSeconds(song), 0.04f, 0.2f),
             [&song] { return Music(song); }});
    }
}

}  // namespace vtr::synth
