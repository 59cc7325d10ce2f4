// The glyph atlas: made ahead on a thread or on first use, it is the same empty atlas.
#include "engine/ui/font_library.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/image_store.h"

namespace engine {
namespace {

TEST(FontLibrary, AnAtlasMadeAheadIsTheSameEmptyAtlasAsOneMadeOnFirstUse) {
    // Two separate worlds, each with its own library and image store, so the two atlases share
    // nothing and can be compared.
    World ahead, onUse;
    ahead.Get<FontLibrary>().PrepareAtlas();
    ahead.Get<FontLibrary>().PrepareAtlas();  // a second call starts nothing more
    const Bitmap* made = ahead.Get<ImageStore>().Get(ahead.Get<FontLibrary>().atlas());
    const Bitmap* plain = onUse.Get<ImageStore>().Get(onUse.Get<FontLibrary>().atlas());
    ASSERT_TRUE(made && plain);
    EXPECT_EQ(made->width, FontLibrary::kAtlasSize);
    EXPECT_EQ(made->height, FontLibrary::kAtlasSize);
    // Fatal on a mismatch, because the loop below reads four bytes at a time and relies on whole
    // RGBA pixels.
    ASSERT_EQ(made->rgba.size(), size_t(FontLibrary::kAtlasSize) * FontLibrary::kAtlasSize * 4);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole pixel buffers.
    EXPECT_TRUE(made->rgba == plain->rgba);
    // White with no coverage everywhere.
    bool blank = true;
    for (size_t i = 0; i < made->rgba.size() && blank; i += 4)
        blank = made->rgba[i] == 255 && made->rgba[i + 1] == 255 && made->rgba[i + 2] == 255 && made->rgba[i + 3] == 0;
    EXPECT_TRUE(blank);
}

TEST(FontLibrary, AGlyphGoesIntoAnAtlasMadeAhead) {
    World world;
    auto& fonts = world.Get<FontLibrary>();
    fonts.PrepareAtlas();
    // Whether a font can be found depends on the machine, so its absence skips the test instead of
    // failing it.
    if (!fonts.Available(FontStyle::Normal)) GTEST_SKIP() << "no font installed";
    const GlyphInfo& glyph = fonts.Glyph(FontStyle::Normal, U'A', 40.0f, 1.0f);
    ASSERT_TRUE(glyph.hasBitmap);
    const Bitmap* atlas = world.Get<ImageStore>().Get(fonts.atlas());
    ASSERT_TRUE(atlas);
    bool inked = false;
    // Starts at 3 to look at alpha bytes only. An empty atlas has alpha 0 everywhere, so any other
    // value must come from the glyph.
    for (size_t i = 3; i < atlas->rgba.size() && !inked; i += 4) inked = atlas->rgba[i] > 0;
    EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace engine
