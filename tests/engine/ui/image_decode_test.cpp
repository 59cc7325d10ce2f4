#include "engine/ui/image_decode.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/resources/small_file.h"

namespace engine {
namespace {

uint32_t Crc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG signature and header chunk claiming the given size, and nothing after it: the
// decoder must judge it on the header alone.
std::string PngHeaderClaiming(uint32_t w, uint32_t h) {
    std::string body = "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + body + Be32(Crc(body));
}

TEST(ImageDecodeTest, PicturesClaimingMoreThanAnyContentNeedsAreRefusedFromTheHeader) {
    struct Case {
        uint32_t w, h;
        const char* says;
    } cases[] = {{16000, 16000, "16000x16000"}, {kMaxImageSide + 1, 16, "larger than"}, {16, 70000, "larger than"}};
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeImage(PngHeaderClaiming(c.w, c.h), &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// A 1x1 picture: header, one data chunk (its length field at `dataLengthAt`), end chunk.
std::string OnePixelPng(uint32_t claimedDataLength, size_t* dataLengthAt = nullptr) {
    const std::string zlib("\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff", 13);  // filter 0, one RGBA pixel
    std::string png = PngHeaderClaiming(1, 1);
    if (dataLengthAt) *dataLengthAt = png.size();
    const std::string idat = "IDAT" + zlib;
    png += Be32(claimedDataLength) + idat + Be32(Crc(idat));
    png += Be32(0) + "IEND" + Be32(Crc("IEND"));
    return png;
}

TEST(ImageDecodeTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeDecoding) {
    std::string why;
    const auto good = DecodeImage(OnePixelPng(13), &why);
    ASSERT_TRUE(good) << why;
    EXPECT_EQ(good->width, 1);
    // As the fuzzer found it: a small file whose data chunk claims about a gigabyte, which the
    // decoder reserved (2 GB) before finding the data missing.
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {OnePixelPng(0x40000000u), "a gigabyte of data"},
        {OnePixelPng(14), "one byte more than is there"},
        {OnePixelPng(13).substr(0, PngHeaderClaiming(1, 1).size() + 6), "a chunk's frame cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeImage(c.bytes, &why));
        EXPECT_NE(why.find("runs past the end"), std::string::npos) << why;
    }
}

TEST(ImageDecodeTest, TheSizeIsReadFromTheHeaderAloneWithTheSameLimits) {
    const struct {
        std::string bytes;
        int w, h;  // 0: refused
        const char* says;
    } cases[] = {
        {PngHeaderClaiming(1, 1), 1, 1, ""},
        {PngHeaderClaiming(kMaxImageSide, 7), kMaxImageSide, 7, ""},
        {PngHeaderClaiming(0, 5), 0, 0, "larger than"},
        {PngHeaderClaiming(kMaxImageSide + 1, 16), 0, 0, "larger than"},
        {PngHeaderClaiming(0x80000000u, 16), 0, 0, "larger than"},
        {PngHeaderClaiming(16, 16).substr(0, 20), 0, 0, "damaged"},
        {"plain text, not a picture, but long enough", 0, 0, "not a PNG"},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<ImageSize> size = DecodeImageSize(c.bytes, &why);
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.says;
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(size) << why;
        EXPECT_EQ(size->width, c.w);
        EXPECT_EQ(size->height, c.h);
    }
    // A shipped picture: its first bytes give the size its whole file decodes to.
    std::string bytes, why;
    ASSERT_TRUE(ReadSmallFile(std::string(MARBLES_TEST_CONTENT_DIR) + "/Sprites/Models/Car_FullColor.png",
                              kMaxImageFileBytes, bytes, &why))
        << why;
    const auto size = DecodeImageSize(std::string_view(bytes).substr(0, kImageHeaderBytes), &why);
    const auto image = DecodeImage(bytes, &why);
    ASSERT_TRUE(size && image) << why;
    EXPECT_EQ(size->width, image->width);
    EXPECT_EQ(size->height, image->height);
}

TEST(ImageDecodeTest, AShippedPictureDecodesToItsPixels) {
    std::string bytes, why;
    ASSERT_TRUE(ReadSmallFile(std::string(MARBLES_TEST_CONTENT_DIR) + "/Sprites/UI/Bar.png", kMaxImageFileBytes, bytes,
                              &why))
        << why;
    auto image = DecodeImage(bytes, &why);
    ASSERT_TRUE(image) << why;
    EXPECT_GT(image->width, 0);
    EXPECT_EQ(image->rgba.size(), size_t(image->width) * size_t(image->height) * 4);
}

TEST(ImageDecodeTest, AnythingButAPngIsRefusedWithAReason) {
    // The last is a 16-bit PNM whose decoding overran its buffer.
    const std::string inputs[] = {"plain text, not a picture", std::string("P6450\x0c" "15\x0c" "11170\0\0", 16)};
    for (const std::string& bytes : inputs) {
        std::string why;
        EXPECT_FALSE(DecodeImage(bytes, &why));
        EXPECT_NE(why.find("not a PNG"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace engine
