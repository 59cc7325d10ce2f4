#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/image_store.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class SliderTest : public UiFixture {
protected:
    // A 1000x40 track from x = 40; fill and handle as children of the track.
    Slider& MakeSlider() {
        GameObject& go = Box("slider", nullptr, {0, 0}, {40, 500}, {1000, 40});
        go.AddComponent<Image>();
        Slider& s = go.AddComponent<Slider>();
        GameObject& fill = CreateUiObject(world, "Fill", &go.transform());
        fill.GetComponent<RectTransform>()->Stretch();
        fill.AddComponent<Image>();
        GameObject& handle = CreateUiObject(world, "Handle", &go.transform());
        handle.GetComponent<RectTransform>()->SetSizeDelta({40, 0});
        handle.AddComponent<Image>();
        s.SetFillRect(fill.GetComponent<RectTransform>());
        s.SetHandleRect(handle.GetComponent<RectTransform>());
        s.onValueChanged.ConnectForever([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValue) {
    Slider& s = MakeSlider();
    s.SetRange(10, 60);
    Frame();
    EXPECT_EQ(s.value(), 10);
    changes.clear();
    Down({40 + 250, 520});
    Frame();
    EXPECT_NEAR(s.value(), 22.5f, 1e-3f);
    Move({40 + 500, 600});  // off the track vertically still drags
    Frame();
    EXPECT_NEAR(s.value(), 35, 1e-3f);
    Move({2000, 600});  // past the end: clamped
    Frame();
    EXPECT_EQ(s.value(), 60);
    Up({2000, 600});
    Frame();
    EXPECT_EQ(changes.size(), 3u);
    // The fill reaches the value and the handle sits on it.
    auto fill = s.fillRect()->CanvasCorners();
    EXPECT_NEAR(fill[2].x, 1040, 1e-3f);
    s.SetValue(35);
    Frame();
    EXPECT_NEAR(s.fillRect()->CanvasCorners()[2].x, 540, 1e-3f);
    auto h = s.handleRect()->CanvasCorners();
    EXPECT_NEAR((h[0].x + h[2].x) * 0.5f, 540, 1e-3f);
}

TEST_F(SliderTest, ValuesAreCleanedAndQuietSetsStayQuiet) {
    Slider& s = MakeSlider();
    s.SetRange(0, 10);
    s.SetWholeNumbers(true);
    s.SetValue(3.6f);
    EXPECT_EQ(s.value(), 4);
    s.SetValue(NAN);
    EXPECT_EQ(s.value(), 0);
    s.SetValue(99);
    EXPECT_EQ(s.value(), 10);
    changes.clear();
    s.SetValueWithoutNotify(5);
    s.SetValue(5);  // unchanged
    EXPECT_TRUE(changes.empty());
    s.SetRange(3, 3);  // an empty range does not divide by zero
    EXPECT_EQ(s.value(), 3);
    EXPECT_EQ(s.normalizedValue(), 0);
    s.SetInteractable(false);
    Frame();
    Down({40 + 900, 520});
    Frame();
    EXPECT_EQ(s.value(), 3);
}

TEST_F(SliderTest, ScrollbarHandleFollowsValueAndDrag) {
    GameObject& go = Box("bar", nullptr, {0, 0}, {0, 0}, {40, 1000});
    go.AddComponent<Image>();
    Scrollbar& bar = go.AddComponent<Scrollbar>();
    GameObject& handle = CreateUiObject(world, "Handle", &go.transform());
    handle.GetComponent<RectTransform>()->Stretch();
    handle.AddComponent<Image>();
    bar.SetHandleRect(handle.GetComponent<RectTransform>());
    bar.SetDirection(Scrollbar::Direction::BottomToTop);
    bar.SetSize(0.2f);
    bar.SetValue(0);
    Frame();
    auto c = bar.handleRect()->CanvasCorners();
    EXPECT_NEAR(c[0].y, 0, 1e-3f);
    EXPECT_NEAR(c[2].y, 200, 1e-3f);
    // Take the handle in its middle and drag it up 400: the value moves 400 / 800.
    Drag({20, 100}, {20, 500}, 4);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.7f);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
}

class ScrollTest : public UiFixture {
protected:
    // A 600x800 viewport at (100,100) clipping a vertical list of 20 tiles of 100 (10 apart).
    void Build(ScrollRect::MovementType type) {
        GameObject& view = Box("Scroll", nullptr, {0, 0}, {100, 100}, {600, 800});
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = type;
        GameObject& content = CreateUiObject(world, "Content", &view.transform());
        RectTransform& crt = *content.GetComponent<RectTransform>();
        crt.SetAnchors({0, 1}, {1, 1});
        crt.SetPivot({0.5f, 1});
        crt.SetSizeDelta({0, 0});
        auto& g = content.AddComponent<VerticalLayoutGroup>();
        g.spacing = 10;
        g.childControlWidth = true;
        g.childForceExpandWidth = true;
        auto& f = content.AddComponent<ContentSizeFitter>();
        f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 20; ++i) {
            Image& tile = ImageBox("Tile" + std::to_string(i), &content.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
            Button& b = tile.gameObject().AddComponent<Button>();
            b.onClick.ConnectForever([this, i] { clicked.push_back(i); });
        }
        scroll->SetContent(&crt);
        Frame();
        Frame();
    }
    float Top() { return scroll->content()->CanvasCorners()[2].y; }
    ScrollRect* scroll = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, ContentStartsAtTheTopAndOnlyVisibleTilesAreDrawn) {
    Build(ScrollRect::MovementType::Clamped);
    EXPECT_NEAR(Top(), 900, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    const DrawList& dl = ui().drawList();
    ASSERT_EQ(dl.clips.size(), 1u);
    EXPECT_EQ(dl.clips[0].min, glm::vec2(100, 100));
    EXPECT_EQ(dl.clips[0].max, glm::vec2(700, 900));
    // The viewport, then the 8 tiles that reach into it (110 apart over 800: 7 whole, 1 cut).
    EXPECT_EQ(dl.quads.size(), 1u + 8u);
    for (size_t i = 1; i < dl.quads.size(); ++i) EXPECT_EQ(dl.quads[i].clip, 0);
}

TEST_F(ScrollTest, DragScrollsAndDoesNotClickTheTileUnderTheFinger) {
    Build(ScrollRect::MovementType::Clamped);
    Drag({400, 300}, {400, 700}, 8, 0, false);
    EXPECT_NEAR(Top(), 900 + 400, 1e-2f);  // the content follows the finger from the press on
    Up({400, 700});
    for (int i = 0; i < 120; ++i) Frame();  // let the flick run out
    EXPECT_TRUE(clicked.empty());
    // A tap still clicks the tile now under the finger: tile k spans top - 110k - 100 .. top - 110k.
    float top = Top();
    int k = int((top - 850) / 110) + 1;
    Tap({400, top - 110 * float(k) - 50});
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], k);
    // Hidden rows outside the view are not hit through the clip.
    Tap({400, 950});
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ScrollTest, ClampedStopsAtTheEnds) {
    Build(ScrollRect::MovementType::Clamped);
    Drag({400, 700}, {400, 200}, 5);  // pull down past the top
    EXPECT_NEAR(Top(), 900, 1e-3f);
    Drag({400, 200}, {400, 1800}, 10);  // far up past the bottom
    for (int i = 0; i < 60; ++i) Frame();
    float contentHeight = 20 * 100 + 19 * 10;
    EXPECT_NEAR(Top(), 100 + contentHeight, 1.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, ElasticPullsBackAndAFlickCoasts) {
    Build(ScrollRect::MovementType::Elastic);
    Drag({400, 700}, {400, 300}, 4, 0, false);  // pull down past the top, still held
    float pulled = Top();
    EXPECT_LT(pulled, 900 - 50);
    EXPECT_GT(pulled, 900 - 400);  // rubber band: less than the finger moved
    Up({400, 300});
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Top(), 900, 1.0f);

    // A quick flick up keeps going after the finger lifts, then slows to a stop.
    Drag({400, 200}, {400, 500}, 3);
    float atRelease = Top();
    Frame();
    Frame();
    float after = Top();
    EXPECT_GT(after, atRelease + 1);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollTest, APositionSetBeforeTheFirstLayoutIsKept) {
    GameObject& view = Box("Scroll", nullptr, {0, 0}, {100, 100}, {600, 800});
    scroll = &view.AddComponent<ScrollRect>();
    GameObject& content = CreateUiObject(world, "Content", &view.transform());
    RectTransform& crt = *content.GetComponent<RectTransform>();
    crt.Place({0.5f, 1}, {0, 0}, {600, 3000});
    scroll->SetContent(&crt);
    scroll->SetVerticalNormalizedPosition(0.25f);  // nothing laid out yet
    Frame();
    Frame();
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionsAndTheWheel) {
    Build(ScrollRect::MovementType::Clamped);
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    float before = Top();
    input().Feed(WheelEvent{-2, ToScreen({400, 500})});  // towards the user: further down the list
    Frame();
    EXPECT_NEAR(Top(), before + 2 * scroll->scrollSensitivity, 1e-2f);
    // Past the top while hidden: shown again inside its ends.
    scroll->gameObject().SetActive(false);
    scroll->SetVerticalNormalizedPosition(2);
    scroll->gameObject().SetActive(true);
    Frame();
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

class ColorPickerTest : public UiFixture {
protected:
    ColorPicker& Make() {
        GameObject& go = Box("Picker", nullptr, {0, 0}, {0, 0}, {1000, 800});
        ColorPicker& p = go.AddComponent<ColorPicker>();
        p.onColorChanged.ConnectForever([this](glm::vec4 c) { seen.push_back(c); });
        Frame();
        return p;
    }
    std::vector<glm::vec4> seen;
};

TEST(Hsv, RoundTrips) {
    const glm::vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0.8196079f, 0.8862745f, 0.9921569f, 1},
                                {0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.75f, 1}};
    for (const glm::vec4& c : colors) {
        glm::vec4 back = HsvToRgb(RgbToHsv(c));
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], c[k], 1e-5f);
    }
    EXPECT_NEAR(RgbToHsv({0, 1, 0, 1}).h, 1.0f / 3, 1e-6f);
}

TEST_F(ColorPickerTest, PickingInTheSquareAndStripChangesTheColour) {
    ColorPicker& p = Make();
    p.SetColor({1, 0, 0, 1});
    seen.clear();
    // The square spans x 0..820: its top-right corner is full red.
    float squareW = 1000 * (1 - ColorPicker::kHueWidth - ColorPicker::kGap);
    Tap({squareW - 1, 799});
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(p.color().r, 1, 0.01f);
    EXPECT_NEAR(p.color().g, 0, 0.01f);
    // Bottom edge: black whatever the hue.
    Tap({squareW * 0.5f, 1});
    EXPECT_NEAR(p.color().r, 0, 0.01f);
    // A third of the way up the strip is green; the square keeps its place.
    p.SetColor({1, 0, 0, 1});
    Tap({1000 - 10, 800.0f / 3});
    EXPECT_NEAR(p.hsv().h, 1.0f / 3, 0.01f);
    EXPECT_NEAR(p.color().g, 1, 0.02f);
    // Dragging reports every colour on the way.
    size_t before = seen.size();
    Drag({100, 100}, {700, 700}, 6);
    EXPECT_GE(seen.size(), before + 6);
}

TEST_F(ColorPickerTest, SettingAColourMovesTheCursorAndKeepsHueForGreys) {
    ColorPicker& p = Make();
    p.SetColor({0.8196079f, 0.8862745f, 0.9921569f, 1});
    glm::vec4 c = p.color();
    EXPECT_NEAR(c.b, 0.9921569f, 1e-5f);
    float hue = p.hsv().h;
    p.SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_FLOAT_EQ(p.hsv().h, hue);
    seen.clear();
    p.SetColorWithoutNotify({0, 0, 1, 1});
    p.SetColor({0, 0, 1, 1});
    EXPECT_TRUE(seen.empty());
    Frame();
    // The square shows the hue: its texture's top-right texel is pure blue.
    const Bitmap* tex = world.Get<ImageStore>().Get(ui().drawList().quads[0].texture);
    ASSERT_NE(tex, nullptr);
    size_t topRight = size_t(tex->width - 1) * 4;
    EXPECT_EQ(tex->rgba[topRight + 2], 255);
    EXPECT_EQ(tex->rgba[topRight + 0], 0);
}

TEST_F(ColorPickerTest, AColourSetBeforeThePickerIsShownFirstIsDrawnInItsSquare) {
    GameObject& holder = Box("Popup", nullptr, {0, 0}, {0, 0}, {1000, 800});
    holder.SetActive(false);
    GameObject& go = Box("Picker", &holder.transform(), {0, 0}, {0, 0}, {1000, 800});
    ColorPicker& p = go.AddComponent<ColorPicker>();
    p.SetColorWithoutNotify({0, 0, 1, 1});
    holder.SetActive(true);
    Frame();
    Transform* square = go.transform().Find("SV");
    ASSERT_NE(square, nullptr);
    const Bitmap* tex = world.Get<ImageStore>().Get(square->gameObject().GetComponent<Image>()->sprite().texture);
    ASSERT_NE(tex, nullptr);
    size_t topRight = size_t(tex->width - 1) * 4;
    EXPECT_EQ(tex->rgba[topRight + 2], 255);
    EXPECT_EQ(tex->rgba[topRight + 0], 0);
}

}  // namespace
}  // namespace engine
