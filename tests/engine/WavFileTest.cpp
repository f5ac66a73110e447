// WAV files of 16-bit PCM: what is written streams back sample for sample (to 16-bit precision),
// loud samples are clipped, and files that are not such WAVs are refused with a reason.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound/WavFile.h"

namespace {

// Gives each test its own folder, named after the process and the test, so tests running side by
// side do not overwrite each other's files.
class WavFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("battlestrip-wav-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The overload with an error code does not throw when the folder can't be removed.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(WavFile, WhatIsWrittenInPiecesReadsBackWhole) {
    std::vector<float> stereo;
    // The left channel varies and the right is constant, so swapped channels or a shift by one
    // sample would not match.
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(std::sin(0.05f * static_cast<float>(i)));
        stereo.push_back(-0.5f);
    }
    stereo.push_back(0.25f);  // half a frame: dropped
    stereo.push_back(3.f);    // clipped to full scale
    stereo.push_back(-3.f);
    engine::WavWriter w;
    ASSERT_TRUE(w.Open(dir / "a.wav", 44100, 2));
    // The 2003 samples go in as 700, 1301 and 2. The odd middle piece ends with the lone 0.25, so
    // the frames add up to 350 + 650 + 1 = 1001.
    w.Append(std::span<const float>(stereo).first(700));
    w.Append(std::span<const float>(stereo).subspan(700, 1301));
    w.Append(std::span<const float>(stereo).last(2));
    EXPECT_EQ(w.FramesWritten(), 1001u);
    ASSERT_TRUE(w.Close());

    const auto wav = engine::ReadWav(dir / "a.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_EQ(wav->channels, 2);
    ASSERT_EQ(wav->Frames(), 1001u);
    // Stops before the last frame: there the file holds the clipped pair, while stereo[2000] is
    // the dropped 0.25.
    for (size_t i = 0; i < 2000; ++i) {
        EXPECT_NEAR(wav->samples[i], stereo[i], 1.f / 32767.f) << i;
    }
    EXPECT_FLOAT_EQ(wav->samples[2000], 1.f);
    EXPECT_FLOAT_EQ(wav->samples[2001], -1.f);
    // 44 bytes of header, then two channels of two bytes for each frame.
    EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), 44u + 1001u * 4u);
}

TEST_F(WavFile, FilesThatAreNotSixteenBitWavsAreRefused) {
    engine::WavWriter w;
    ASSERT_TRUE(w.Open(dir / "good.wav", 22050, 1));
    w.Append(std::vector<float>(100, 0.1f));
    ASSERT_TRUE(w.Close());
    std::ifstream in(dir / "good.wav", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Each damaged file is cut from a valid mono one of 44 + 200 bytes. At 100 bytes the header
    // still announces 200 bytes of data but 56 remain; bytes 34 and 35 hold the bits per sample,
    // low byte first; at 36 the format chunk has ended and the data chunk has not begun. The
    // explicit length 2 keeps the zero byte in the string.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"text", "hello, not a sound", "not a WAV"},
        {"cut short", good.substr(0, 100), "past the end"},
        {"8-bit", good.substr(0, 34) + std::string("\x08\x00", 2) + good.substr(36), "16-bit"},
        {"no data", good.substr(0, 36), "no sound data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before ReadWav opens it.
        std::ofstream(dir / "bad.wav", std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(engine::ReadWav(dir / "bad.wav", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::ReadWav(dir / "absent.wav", &error));
    EXPECT_FALSE(engine::WavWriter().Open(dir / "no" / "such" / "folder.wav", 44100, 2, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
