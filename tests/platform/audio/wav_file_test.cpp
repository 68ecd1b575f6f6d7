/*
 * Checks WAV reading at two levels. The parser tests describe a file as a layout, turn it into
 * bytes in memory and compare the samples or the exact error text that ParseWav gives. The clip
 * tests write the same kind of bytes into a temporary resource folder and load them by name, which
 * also covers sharing, late reading of samples and the reasons given for a failed load. The last
 * test builds a clip from floats and touches no file. The resource root is global state, so the
 * fixture sets it before each clip test and clears it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav_file.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"

namespace vtr::test {
namespace {

// WAV numbers are little-endian: 0x1234 goes out as 0x34, 0x12, whatever the byte order of the
// host.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 22050 (0x5622) becomes 22 56 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
// Byte by byte: GCC 12 at -O2 misreads a four-byte range insert here as an overflow.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The defaults describe a valid 16-bit mono file apart from its empty data, so a test sets only
// what it is about.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extensible = false;
    bool oddChunkFirst = false;  // an odd-sized chunk before "fmt ", padded as RIFF wants
    // Must not exceed data.size(), because MakeWav steps back this far from the end of the data.
    int cutData = 0;             // bytes missing from the end of the data chunk
};

// Writes the RIFF header, an optional LIST chunk, the fmt chunk and the data chunk in that order.
// It checks nothing, so that a test can also ask for files the reader has to refuse.
std::vector<uint8_t> MakeWav(const WavLayout& layout) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // real writers often leave this wrong; the reader ignores it
    PutTag(out, "WAVE");
    if (layout.oddChunkFirst) {
        PutTag(out, "LIST");
        // The size says 3 but four bytes follow: the pad byte is not counted, and a reader that
        // skips only 3 would look for the next chunk one byte too early.
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    PutTag(out, "fmt ");
    // The extensible form adds 24 bytes to the plain 16: a 2-byte extension size and the 22 bytes
    // it announces.
    Put32(out, layout.extensible ? 40 : 16);
    Put16(out, layout.extensible ? 0xFFFE : layout.format);
    Put16(out, layout.channels);
    Put32(out, layout.rate);
    // Bytes per second: 22050 * 1 * 16 / 8 = 44100 for the default layout. The next field is the
    // size of one frame, here 2 bytes.
    Put32(out, layout.rate * layout.channels * layout.bits / 8);
    Put16(out, static_cast<uint16_t>(layout.channels * layout.bits / 8));
    Put16(out, layout.bits);
    if (layout.extensible) {
        // The 22 bytes that follow are the valid bits (2), the channel mask (4) and the sub-format
        // GUID (2 + 14).
        Put16(out, 22);
        Put16(out, layout.bits);
        Put32(out, 0);
        Put16(out, layout.format);  // the sub-format GUID begins with the plain format tag
        out.insert(out.end(), 14, 0);
    }
    PutTag(out, "data");
    // The full size is declared even when cutData drops bytes below; that mismatch is what makes
    // the chunk cut short.
    Put32(out, static_cast<uint32_t>(layout.data.size()));
    out.insert(out.end(), layout.data.begin(), layout.data.end() - layout.cutData);
    return out;
}

TEST(WavFileTest, ReadsIntegerPcm) {
    WavLayout mono16;
    mono16.data = {0x00, 0x80, 0xFF, 0x7F, 0x34, 0x12};  // −32768, 32767, 0x1234
    WavLayout stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    // 8-bit WAV samples are unsigned with silence at 128, so the reader shifts and scales them: (0
    // - 128) * 256 = -32768, (255 - 128) * 256 = 32512, and 128 gives 0.
    stereo8.data = {0, 255, 128, 128};
    // Same samples as mono16 in a different wrapping, so the result has to equal the first one.
    WavLayout extensible = mono16;
    extensible.extensible = true;
    extensible.oddChunkFirst = true;

    std::string error;
    auto a = ParseWav(MakeWav(mono16), error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->channels, 1);
    EXPECT_EQ(a->frequency, 22050);
    EXPECT_EQ(a->samples, (std::vector<int16_t>{-32768, 32767, 0x1234}));

    auto b = ParseWav(MakeWav(stereo8), error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->channels, 2);
    EXPECT_EQ(b->samples, (std::vector<int16_t>{-32768, 32512, 0, 0}));

    auto c = ParseWav(MakeWav(extensible), error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->samples, a->samples);
}

TEST(WavFileTest, RefusesWhatItCannotPlay) {
    WavLayout base;
    base.data = {1, 2, 3, 4};
    // Each case starts from a fresh copy of the valid base and changes one thing, so the error can
    // only come from that change.
    auto with = [&](auto change) {
        WavLayout layout = base;
        change(layout);
        return MakeWav(layout);
    };
    const struct {
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        {with([](WavLayout& s) { s.cutData = 3; }), "the data chunk is cut short: 1 of 4 bytes present"},
        {with([](WavLayout& s) { s.format = 3; }), "format 3 is not integer PCM (1)"},
        {with([](WavLayout& s) { s.channels = 3; }), "3 channels; only mono and stereo are played"},
        {with([](WavLayout& s) { s.bits = 24; }), "24 bits per sample; only 8 and 16 are read"},
        {with([](WavLayout& s) { s.rate = 0; }), "a sample rate of 0 Hz is outside 1..384000"},
        {with([](WavLayout& s) {
             // One frame of 16-bit mono takes 2 bytes, so 3 bytes leave half a frame over.
             s.data = {1, 2, 3};
         }),
         "the data chunk holds 3 bytes, not whole sample frames of 2"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, error));
        EXPECT_EQ(error, c.error);
    }
    std::vector<uint8_t> noData = MakeWav(base);
    // 12 bytes of RIFF header, 8 of chunk tag and size and 16 of fmt body make 36.
    noData.resize(36);  // the header and the fmt chunk only
    std::string error;
    EXPECT_FALSE(ParseWav(noData, error));
    EXPECT_EQ(error, "there is no data chunk");
}

class AudioClipLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CTest runs the cases as parallel processes: each gets its own folder.
        dir =
            std::filesystem::path(::testing::TempDir()) / ("vantor_audio_clips_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "sounds");
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        // The root is global: it is reset before the folder goes, so that later tests in this
        // process don't look in a deleted folder.
        Resources::SetRoot({});
        std::filesystem::remove_all(dir);
    }
    // Takes the resource name without its extension. The stream is a temporary that closes at the
    // end of the statement, so the file is complete before a test loads it, and a second call
    // replaces the content.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
};

TEST_F(AudioClipLoadTest, LoadsByResourceNameAndSharesTheClip) {
    WavLayout layout;
    layout.rate = 1000;
    layout.data.assign(1000, 0);  // 500 frames of 16-bit mono: half a second
    Write("sounds/beep", MakeWav(layout));
    auto clip = AudioClip::Load("sounds/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "sounds/beep");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // Compares pointers, not content: the second load has to return the object that clip still
    // holds.
    EXPECT_EQ(AudioClip::Load("sounds/beep"), clip) << "one clip per resource while it is used";
    EXPECT_EQ(AssetLoaders::Load<AudioClip>("sounds/beep"), clip) << "scene fields load it the same way";
}

// A clip loaded from a file knows its form from the header; the samples, read when first asked
// for, are the file's, whatever chunks come before them.
TEST_F(AudioClipLoadTest, ReadsTheFilesSamplesWhenFirstAsked) {
    WavLayout mono16;
    mono16.data = {0x00, 0x80, 0xFF, 0x7F, 0x34, 0x12};
    WavLayout stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.data = {0, 255, 128, 128, 1, 2};
    WavLayout extensible = mono16;
    extensible.extensible = true;
    extensible.oddChunkFirst = true;
    const struct {
        const char* name;
        WavLayout layout;
        // Data bytes divided by the frame size: 6 / 2 = 3 for 16-bit mono and for 8-bit stereo
        // alike.
        int64_t frames;
    } cases[] = {
        {"sounds/mono16", mono16, 3}, {"sounds/stereo8", stereo8, 3}, {"sounds/extensible", extensible, 3}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = MakeWav(c.layout);
        Write(c.name, bytes);
        auto clip = AudioClip::Load(c.name);
        ASSERT_NE(clip, nullptr) << c.name << ": " << AssetLoaders::LastError();
        EXPECT_EQ(clip->Channels(), c.layout.channels) << c.name;
        EXPECT_EQ(clip->Frequency(), 22050) << c.name;
        EXPECT_EQ(clip->FrameCount(), c.frames) << c.name;
        std::string error;
        // The samples parsed from the same bytes in memory are the reference for those the clip
        // reads from disk.
        EXPECT_EQ(clip->Samples(), ParseWav(bytes, error)->samples) << c.name;
    }
}

// Only a backend that renders sound asks for samples: a silent run plays a clip to its end without
// reading it. A file that is gone or has changed by the time it is read gives silence of the
// clip's length, with one warning.
TEST_F(AudioClipLoadTest, SilentRunsNeverReadTheSamplesAndALostFilePlaysSilence) {
    WavLayout layout;
    layout.rate = 1000;
    layout.data.assign(1000, 0x11);  // half a second of 16-bit mono
    WavLayout longer = layout;
    longer.data.assign(1200, 0x11);
    Write("sounds/gone", MakeWav(layout));
    Write("sounds/changed", MakeWav(layout));
    auto gone = AudioClip::Load("sounds/gone");
    auto changed = AudioClip::Load("sounds/changed");
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(changed, nullptr);
    // Both files change after the load and before anyone asks for samples; the clips have only
    // seen the headers by now.
    std::filesystem::remove(dir / "sounds/gone.wav");
    Write("sounds/changed", MakeWav(longer));

    Log::Capture log;
    {
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = 0.1f;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        Engine engine(config);
        engine.AddModule(std::make_unique<AudioModule>(AudioBackendKind::Silent));
        AudioSource& source = CreateObject("effects").AddComponent<AudioSource>();
        source.SetClip(gone);
        source.Play();
        // Three frames of 0.1 s reach 0.3 s of the 0.5 s clip; three more reach 0.6 s, past its
        // end.
        engine.RunFrames(3);
        EXPECT_TRUE(source.IsPlaying());
        engine.RunFrames(3);
        EXPECT_FALSE(source.IsPlaying()) << "the clip ends at its length, known from the header";
    }
    // Reading either clip would have warned, so no warning here shows that the silent run left the
    // samples alone.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);

    for (const auto& clip : {gone, changed}) {
        // 500 frames as the first header said, though the changed file now holds 600.
        EXPECT_EQ(clip->Samples(), std::vector<int16_t>(500, 0)) << clip->Name();
        EXPECT_EQ(clip->Samples().size(), 500u) << "read once";
    }
    // Two warnings for four calls to Samples(): the second call on a clip does not try the file
    // again.
    ASSERT_EQ(log.CountAt(LogLevel::Warning), 2);
    EXPECT_NE(log.Entries()[0].text.find("\"sounds/gone\""), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[1].text.find("the file has changed"), std::string::npos) << log.Entries()[1].text;
}

// The scene loader reports a clip that cannot load in its own error line: the clip loader says why
// through AssetLoaders and logs nothing.
TEST_F(AudioClipLoadTest, BadOrMissingFileSaysWhyAndGivesNoClip) {
    WavLayout layout;
    layout.data.assign(100, 0);
    layout.cutData = 60;
    Write("sounds/cut", MakeWav(layout));
    // A folder with the name of a sound file must count as no file.
    std::filesystem::create_directories(dir / "sounds" / "folder.wav");
    const struct {
        const char* name;
        const char* why;  // the start of LastError()
    } cases[] = {
        {"sounds/cut", "sounds/cut.wav: the data chunk is cut short: 40 of 100 bytes present"},
        {"sounds/none", "no file sounds/none.wav in the resources"},
        {"sounds/folder", "no file sounds/folder.wav in the resources"},
        {"/sounds/cut", "\"/sounds/cut\" is not a valid resource name"},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        EXPECT_EQ(AssetLoaders::Load<AudioClip>(c.name), nullptr) << c.name;
        EXPECT_TRUE(AssetLoaders::LastError().starts_with(c.why)) << AssetLoaders::LastError();
        // The message is evaluated only when the check fails, and then there is an entry for
        // front() to return.
        EXPECT_TRUE(log.Entries().empty()) << c.name << ": " << log.Entries().front().text;
    }
}

// Floats are clamped to -1..1 and scaled by 32767, so 2.0 gives 32767 and -1.0 gives -32767; NaN
// becomes silence and -0.5 rounds from -16383.5 to -16384. Six samples on 2 channels are 3 frames,
// at 100 Hz 0.03 s.
TEST(AudioClipTest, MadeFromFloatSamples) {
    const std::vector<float> samples = {0.0f, 1.0f, -1.0f, 2.0f, std::nanf(""), -0.5f};
    auto clip = AudioClip::Create("tone", samples, 2, 100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 0.03f);
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 32767, -32767, 32767, 0, -16384}));

    Log::Capture log;
    // Too many channels, a half-filled frame and a rate of zero: each gives no clip and one
    // warning, unlike Load, which leaves the reporting to its caller.
    EXPECT_EQ(AudioClip::Create("odd", samples, 4, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("odd", std::vector<float>(3, 0.0f), 2, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("odd", samples, 1, 0), nullptr);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace vtr::test
