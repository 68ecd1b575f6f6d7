// The WAV reader on one input, read whole from memory (ParseWav) and from a file in two steps, its
// layout first and its samples later (ReadWavLayout, then ReadWavSamples), as loaded clips are.
//  - Both ways take the same inputs and refuse the others with the same reason, never an empty one.
//  - A sound taken has 1 or 2 channels at 1 to 384000 Hz and whole frames, as many as its layout
//    says, and both ways give the same samples.

#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = vtr::fuzz::ProcessDir() / "input.wav";
    vtr::fuzz::WriteFile(file, vtr::fuzz::Text(data, size));

    std::string memoryError;
    std::string fileError;
    const auto wav = vtr::ParseWav({data, size}, memoryError);
    const auto layout = vtr::ReadWavLayout(file, fileError);
    VTR_FUZZ_EXPECT(wav.has_value() == layout.has_value(),
                    "from memory: " + (wav ? std::string("read") : memoryError) +
                        "; from the file: " + (layout ? std::string("read") : fileError));
    if (!wav) {
        VTR_FUZZ_EXPECT(!memoryError.empty() && memoryError == fileError, memoryError + " / " + fileError);
        return 0;
    }
    VTR_FUZZ_EXPECT(wav->channels == 1 || wav->channels == 2, std::to_string(wav->channels) + " channels");
    VTR_FUZZ_EXPECT(wav->frequency >= 1 && wav->frequency <= 384000, std::to_string(wav->frequency) + " Hz");
    VTR_FUZZ_EXPECT(layout->channels == wav->channels && layout->frequency == wav->frequency,
                    "the layout says " + std::to_string(layout->channels) + " channels at " +
                        std::to_string(layout->frequency) + " Hz");
    VTR_FUZZ_EXPECT(static_cast<int64_t>(wav->samples.size()) == layout->FrameCount() * wav->channels,
                    std::to_string(wav->samples.size()) + " samples, " +
                        std::to_string(layout->FrameCount()) + " frames");

    std::string samplesError;
    const auto samples = vtr::ReadWavSamples(file, *layout, samplesError);
    VTR_FUZZ_EXPECT(samples.has_value(), samplesError);
    VTR_FUZZ_EXPECT(*samples == wav->samples, "the file's samples differ from those read from memory");
    return 0;
}
