/*
 * Exercises the pipeline's media code on small inputs made in the tests: indexed PNG,
 * write-if-changed, splat pictures, WAV sound and vector shapes. The file tests write to a
 * temporary path and remove it at the end. The others look at pixels, samples or encoded bytes in
 * memory.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "tools/pipeline/image.h"
#include "tools/pipeline/png_indexed.h"
#include "tools/pipeline/splat_renderer.h"
#include "tools/pipeline/synth.h"
#include "tools/pipeline/vector_art.h"

namespace pipeline {
namespace {

std::string TempPath(const char* name) {
    // The process id keeps runs of other builds on the same machine out of each other's files.
    return (std::filesystem::temp_directory_path() /
            ("marbles_tools_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

TEST(Media, IndexedPngReadsBackExactlyWhenColoursFit) {
    Image img(40, 30);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            // Skipped pixels keep the image's initial value. With the 128 colours below they make
            // 129 entries, under the 256 a PNG palette can hold.
            if ((x + y) % 7 == 0) continue;  // clear
            // 8 x 8 colours times two alphas: 128, well within a palette.
            p[0] = uint8_t(x % 8 * 30);
            p[1] = uint8_t(y % 8 * 30);
            p[2] = 100;
            p[3] = uint8_t(x < 20 ? 255 : 128);
        }
    std::string err;
    const std::string path = TempPath("indexed.png");
    ASSERT_TRUE(WriteIfChanged(path, EncodePngIndexed(img), &err)) << err;
    Image back = DecodePng(path);
    ASSERT_EQ(back.width, img.width);
    ASSERT_EQ(back.height, img.height);
    // Compares every byte, so the colour channels of clear pixels must come back unchanged too.
    EXPECT_EQ(back.rgba, img.rgba);
    std::filesystem::remove(path);
}

TEST(Media, WriteIfChangedLeavesEqualFilesAlone) {
    const std::string path = TempPath("same.txt");
    std::string err;
    bool changed = false;
    ASSERT_TRUE(WriteIfChanged(path, std::string("abc"), &err, &changed));
    EXPECT_TRUE(changed);
    ASSERT_TRUE(WriteIfChanged(path, std::string("abc"), &err, &changed));
    EXPECT_FALSE(changed);
    // Same length as "abc", so a comparison by size alone would miss the change.
    ASSERT_TRUE(WriteIfChanged(path, std::string("abd"), &err, &changed));
    EXPECT_TRUE(changed);
    std::filesystem::remove(path);
}

TEST(Media, SplatPictureIsFramedOnAClearBackground) {
    std::vector<Splat> splats;
    // A row of ten splats from x 0 to 0.9. Framing should put the row through the middle of the
    // picture and leave the corners clear.
    for (int x = 0; x < 10; ++x) splats.push_back({glm::vec3(0.1f * x, 0, 0), 0.05f, {1, 0, 0}, 0.8f});
    SplatView view;
    view.size = 64;
    Image img = RenderSplats(splats, view);
    EXPECT_EQ(img.At(0, 0)[3], 0);
    EXPECT_EQ(img.At(63, 63)[3], 0);
    EXPECT_EQ(img.At(32, 32)[3], 255);
    EXPECT_GT(img.At(32, 32)[0], img.At(32, 32)[2]);  // red, lit
}

TEST(Media, WavHeaderAndLength) {
    Track t(22050, 0.5f);
    AddNote(t, {0.0f, 0.4f, 440, 0, 0.5f});
    Normalise(t, 0.5f, false);
    auto wav = EncodeWav(t);
    // A 44-byte header, then two bytes for each sample.
    ASSERT_EQ(wav.size(), 44u + t.samples.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // The rate is little-endian from byte 24. Byte 27 can be left out because 22050 fits in the
    // lower two.
    uint32_t rate = uint32_t(wav[24]) | uint32_t(wav[25]) << 8 | uint32_t(wav[26]) << 16;
    EXPECT_EQ(rate, 22050u);
    float peak = 0;
    for (float s : t.samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(t.samples.front(), 0.0f);  // faded in and out: no click
    EXPECT_EQ(t.samples.back(), 0.0f);
}

TEST(Media, WrappedNotesMakeASeamlessLoop) {
    Track t(8000, 1.0f);
    // A long note started near the end carries on at the start.
    AddNote(t, {0.9f, 0.5f, 220, 0, 0.5f, 0.01f}, true);
    float start = 0;
    // 800 samples at 8000 a second are the first 0.1 s. The note runs from 0.9 s to 1.4 s, so its
    // wrapped part covers the start up to 0.4 s.
    for (int i = 0; i < 800; ++i) start = std::max(start, std::abs(t.samples[size_t(i)]));
    EXPECT_GT(start, 0.05f);
    // These two samples play next to each other when the track loops, so a large step between them
    // would be heard as a click.
    float jump = std::abs(t.samples.front() - t.samples.back());
    EXPECT_LT(jump, 0.1f);
}

TEST(Media, VectorShapesCoverWhatTheyShouldWithSoftEdges) {
    Image img(32, 32);
    Fill(img, Subtract(Circle({16, 16}, 12), Circle({16, 16}, 5)), {1, 1, 1, 1});
    EXPECT_EQ(img.At(16, 16)[3], 0);     // the hole
    // About 10 from the centre, between the radii 5 and 12, so fully covered.
    EXPECT_EQ(img.At(16, 6)[3], 255);    // the ring
    EXPECT_EQ(img.At(0, 0)[3], 0);       // outside
    int partial = 0;
    // Row 16 crosses the inner and outer edges of the ring, and each partly covered pixel adds
    // one.
    for (int x = 0; x < 32; ++x) partial += img.At(x, 16)[3] > 0 && img.At(x, 16)[3] < 255;
    EXPECT_GT(partial, 0);  // anti-aliased edge
}

}  // namespace
}  // namespace pipeline
