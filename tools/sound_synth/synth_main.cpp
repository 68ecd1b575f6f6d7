// vantor_sound_synth OUTDIR: writes every clip of the catalogue as OUTDIR/NAME.wav (16-bit mono),
// the same bytes on every run. The build runs it into its generated-resources folder.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/wav_file.h"
#include "tools/sound_synth/clip_catalogue.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_sound_synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const vtr::synth::Recipe& recipe : vtr::synth::Recipes()) {
        const vtr::synth::Samples samples = recipe.make();
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            // Samples beyond full scale are clipped, since a value past the 16-bit range would not
            // survive the cast below. Scaling by 32767 keeps both signs symmetric: 1 gives 32767,
            // −1 gives −32767, and 0.5 gives 16383.5, which lround takes to 16384.
            const float s = std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
            pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
        }
        const std::filesystem::path file = out / (recipe.shape.name + ".wav");
        std::error_code error;
        // A clip name may hold a subfolder, so the file's own parent is created rather than OUTDIR
        // alone. The error code is not looked at here: a folder that could not be made shows up as
        // a failed write below, which ends the run with 1.
        std::filesystem::create_directories(file.parent_path(), error);
        const std::vector<uint8_t> bytes = vtr::EncodeWav(1, vtr::synth::kRate, pcm);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        if (!stream.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
