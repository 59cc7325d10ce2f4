// Where the screens put their controls, at the reference 1080x1920 screen: nothing in a
// header covers another control, everything lies on the screen, an open settings menu stays
// clear of the bucket tray and each of its toggles takes its own tap and shows its name, a
// locked tile's name and price both show whole, and the undo toast covers no control of play.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/save_store.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tap_reach.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/coin_wallet.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/process_controller.h"
#include "game/ui/coin_label.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// Builds a fresh scene for each test with MakeScene, moves it with GoTo to the screen wanted, and
// measures controls by their path with BoxOf, which turns a RectTransform's corners into a Box.
// The checks then compare these boxes with one another and with the 1080x1920 bounds. BoxOf
// records a failure for a control that is not shown, so a test has to bring a control up before
// measuring it. The header and settings menu checks run once per screen through parameters, while
// the others are single tests.
const std::string kCatalogue = "Canvas/PopupChooseModel/CatergoryScreen/UI";
const std::string kList = "Canvas/PopupChooseModel/ListModel/UI";
const std::string kPlay = ScreensScene::kHud + "/GroupUIPlay";
const std::string kCoins = "Canvas/PopupChooseModel/CoinLabel";
const std::string kTray = kPlay + "/Tray";
const std::vector<std::string> kToggles = {"BtnMussic",        "BtnSound",    "BtnHaptic",
                                           "BtnForgivingTaps", "BtnFindRest", "BtnColourNumbers"};

// An upright rectangle in canvas units, with y growing upwards, so lo is the bottom left corner
// and hi the top right one.
struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
    // Strict comparisons let neighbours touch: a box ending at x = 540 and one starting at x = 540
    // do not overlap.
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    // The edges count as inside, so a control flush with the border, such as hi.x = 1080, still
    // passes.
    bool OnScreen() const { return lo.x >= 0 && lo.y >= 0 && hi.x <= 1080 && hi.y <= 1920; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.lo.x << "," << b.lo.y << " .. " << b.hi.x << "," << b.hi.y << "]";
}

// Uses EXPECT because a fatal assertion cannot return from a function with a result. A hidden
// control is reported but still measured; a path that finds nothing gives an all-zero Box, and the
// recorded failure is what fails the test.
Box BoxOf(const ScreensScene& scene, const std::string& path) {
    engine::GameObject* go = scene.Find(path);
    EXPECT_TRUE(go && go->activeInHierarchy()) << path << " is not shown";
    if (!go) return {};
    // Corners 0 and 2 lie diagonally opposite. Taking their min and max keeps lo below hi
    // whichever way round they come.
    const auto c = engine::RectTransform::Of(*go).CanvasCorners();
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}

// Built from the catalogue: Car free (two parts), Tank priced.
std::unique_ptr<ScreensScene> MakeScene() {
    ScreensContent content{{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 2, 4, {}};
    // The price is set on the Vehicle config without a check, so Vehicle has to stay in the list
    // above. The callback must also be in place before content is moved into the scene.
    content.extend = [](engine::World&, GameSceneSource& source) {
        source.catalogue.configs.Find(TC::Vehicle)->Economy.Set(TM::Tank, ModelEconomy{300, 120});
    };
    auto scene = std::make_unique<ScreensScene>(std::move(content));
    scene->Run(0.3);
    return scene;
}

enum class Screen { Catalogue, List, Play };

// Starts from the catalogue, where MakeScene leaves the scene, so Catalogue needs no step of its
// own. The ASSERT inside leaves this function but not the calling test, which carries on with a
// failure already recorded.
void GoTo(ScreensScene& scene, Screen screen) {
    if (screen == Screen::List) scene.Tap(ScreensScene::kCategories + "/Vehicle");
    if (screen == Screen::Play) {
        scene.OpenFromCatalogue(TC::Vehicle, TM::Car);
        // Opening a model does not put play under way at once: wait up to two seconds for the
        // flag, then half a second more before anything is measured.
        ASSERT_TRUE(scene.RunUntil([&] { return scene.session().isIsPlay; }, 2));
        scene.Run(0.5);
    }
    scene.Frame();
}

// One screen and the paths of the controls that must keep clear of each other on it.
struct HeaderCase {
    const char* name;
    Screen screen;
    std::vector<std::string> controls;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages in place
// of its raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class HeaderControls : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderControls, NeitherCoverEachOtherNorLeaveTheScreen) {
    auto scene = MakeScene();
    GoTo(*scene, GetParam().screen);
    const auto& controls = GetParam().controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Box a = BoxOf(*scene, controls[i]);
        EXPECT_TRUE(a.OnScreen()) << controls[i] << " " << a;
        // Starting at i + 1 compares each pair once and never a control with itself; the five
        // controls of the play case give ten pairs.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Box b = BoxOf(*scene, controls[j]);
            EXPECT_FALSE(a.Overlaps(b)) << controls[i] << " " << a << " covers " << controls[j] << " " << b;
        }
    }
}

// In the play case Percent is a child of Process, and both are listed, so the number has to lie
// outside the bar's own box. The last argument turns each case's name into the test's suffix, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, HeaderControls,
    ::testing::Values(HeaderCase{"catalogue",
                                 Screen::Catalogue,
                                 {kCatalogue + "/Header/Title", kCatalogue + "/Setting/BtnSetting",
                                  kCatalogue + "/Header/BtnTip", kCoins}},
                      HeaderCase{"list",
                                 Screen::List,
                                 {kList + "/Header/Title", kList + "/Header/BtnBack", kList + "/Setting/BtnSetting",
                                  kCoins}},
                      HeaderCase{"play",
                                 Screen::Play,
                                 {kPlay + "/BtnBack", ScreensScene::kHud + "/Process",
                                  ScreensScene::kHud + "/Process/Percent", ScreensScene::kHud + "/CoinLabel",
                                  kPlay + "/BtnPause"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayControls, TheTwoColumnsOfButtonsLineUpEvenlyAtOnePitch) {
    auto scene = MakeScene();
    GoTo(*scene, Screen::Play);
    // Gives the centre of each button in the order named. The checks below rely on that order
    // running from the top of the column down.
    const auto centres = [&](std::initializer_list<const char*> buttons) {
        std::vector<glm::vec2> out;
        for (const char* button : buttons) {
            const Box b = BoxOf(*scene, kPlay + "/" + button);
            out.push_back((b.lo + b.hi) * 0.5f);
        }
        return out;
    };
    const auto right = centres({"BtnPause", "BtnTips", "BtnReplay", "BtnScale", "BtnColorBg"});
    // The settings button sits under the back button, leaving the band below the right-hand
    // column free for framing wide parts.
    const auto left = centres({"BtnBack", "Setting/BtnSetting"});
    // The gap between the first two right-hand buttons is the measure for both columns. With
    // centres at y = 1700 and 1550 the pitch is 150, so the third must sit at 1400, give or take
    // half a unit.
    const float pitch = right[0].y - right[1].y;
    for (const auto* column : {&right, &left}) {
        for (size_t i = 1; i < column->size(); ++i) {
            EXPECT_NEAR((*column)[i].x, (*column)[0].x, 0.5f) << "button " << i << " is off its column";
            EXPECT_NEAR((*column)[i - 1].y - (*column)[i].y, pitch, 0.5f) << "button " << i << " breaks the spacing";
        }
    }
    EXPECT_NEAR(left[0].y, right[0].y, 0.5f) << "the columns start at different heights";
}

TEST(PlayControls, TheTrayGoesWithThemSoTheWinHasTheWholeScreen) {
    auto scene = MakeScene();
    GoTo(*scene, Screen::Play);
    // Seeing the tray shown first gives the later check its meaning: the tray went away during the
    // win and was not missing from the start.
    EXPECT_TRUE(scene->Shown(kTray));
    // Plays the model by auto fill, for at most 60 seconds, until the win sequence starts; the
    // second that follows gives the controls time to go.
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->hud().winSequenceRunning(); }, 60));
    scene->Run(1.0);
    EXPECT_FALSE(scene->Shown(kTray));
    EXPECT_FALSE(scene->Shown(kPlay + "/BtnBack"));
}

struct MenuCase {
    const char* name;
    Screen screen;
    std::string menu;  // the Setting object
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class OpenSettingsMenu : public ::testing::TestWithParam<MenuCase> {};

// Opens the menu by a real tap on its button, then checks the panel against what surrounds it, and
// last each toggle with its name inside the panel.
TEST_P(OpenSettingsMenu, LiesOnTheScreenClearOfTheTrayAndEveryToggleTakesItsTap) {
    auto scene = MakeScene();
    GoTo(*scene, GetParam().screen);
    const std::string& menu = GetParam().menu;
    scene->Tap(menu + "/BtnSetting");
    ASSERT_TRUE(scene->Shown(menu + "/Menu"));
    scene->Frame();

    const Box panel = BoxOf(*scene, menu + "/Menu");
    EXPECT_TRUE(panel.OnScreen()) << panel;
    // The tray and the play buttons belong to the play screen, so the other two cases go straight
    // on to the toggles.
    if (GetParam().screen == Screen::Play) {
        const Box tray = BoxOf(*scene, kTray);
        EXPECT_FALSE(panel.Overlaps(tray)) << "the menu " << panel << " reaches over the bucket tray " << tray;
        for (const char* control : {"BtnBack", "BtnPause", "BtnTips", "BtnReplay", "BtnScale", "BtnColorBg",
                                    "BtnAutoFillTestOn", "BtnFindRest"}) {
            // A button not shown at this moment cannot be covered, and BoxOf would report it as a
            // failure. BtnFindRest here is the one directly under GroupUIPlay, not the menu's
            // toggle of the same name.
            if (!scene->Shown(kPlay + "/" + std::string(control))) continue;
            const Box button = BoxOf(*scene, kPlay + "/" + control);
            EXPECT_FALSE(panel.Overlaps(button)) << "the menu " << panel << " covers " << control << " " << button;
        }
        // The bar and the balance are drawn over the play controls, so they would cut into it.
        for (const std::string& label : {ScreensScene::kHud + "/Process", ScreensScene::kHud + "/CoinLabel"}) {
            const Box box = BoxOf(*scene, label);
            EXPECT_FALSE(panel.Overlaps(box)) << "the menu " << panel << " runs under " << label << " " << box;
        }
    }
    EXPECT_FALSE(panel.Overlaps(BoxOf(*scene, menu + "/BtnSetting"))) << "the menu hides its own button";
    std::vector<std::pair<std::string, Box>> placed;
    for (const std::string& toggle : kToggles) {
        const std::string path = menu + "/Menu/" + toggle;
        const Box b = BoxOf(*scene, path);
        // Compares the object that would take the click with the toggle itself, so a neighbour or
        // a label that caught the tap at this point would fail the check even if the boxes look
        // right.
        EXPECT_EQ(engine::ClickTakerAt(scene->world, (b.lo + b.hi) * 0.5f), scene->Find(path))
            << toggle << " does not take a tap at its centre";
        // Its name under it, whole.
        const Box label = BoxOf(*scene, path + "/Label");
        const auto* text = scene->Find(path + "/Label")->GetComponent<engine::Text>();
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->text().empty()) << toggle;
        // With y growing upwards, "under" means that the label's top edge is no higher than the
        // toggle's bottom edge, with half a unit allowed for rounding.
        EXPECT_LE(label.hi.y, b.lo.y + 0.5f) << toggle << "'s name is not under it";
        // The preferred width is what the text needs on its own; if it is more than the label's
        // box offers, the name would not show whole.
        EXPECT_LE(text->PreferredSize(scene->world).x, label.hi.x - label.lo.x) << toggle << "'s name is cut";
        placed.emplace_back(toggle, b);
        placed.emplace_back(toggle + " name", label);
    }
    // Six toggles and six names make twelve boxes. Each must lie inside the panel, and each of the
    // 66 pairs must be free of overlap, so one toggle's name may not run under the next toggle
    // either.
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, b] = placed[i];
        EXPECT_TRUE(b.lo.x >= panel.lo.x && b.hi.x <= panel.hi.x && b.lo.y >= panel.lo.y && b.hi.y <= panel.hi.y)
            << name << " " << b << " sticks out of the menu " << panel;
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(b.Overlaps(placed[j].second)) << name << " covers " << placed[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenSettingsMenu,
                         ::testing::Values(MenuCase{"catalogue", Screen::Catalogue, kCatalogue + "/Setting"},
                                           MenuCase{"list", Screen::List, kList + "/Setting"},
                                           MenuCase{"play", Screen::Play, kPlay + "/Setting"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoToast, ComesUpClearOfThePlayControlsAndTheTray) {
    auto scene = MakeScene();
    GoTo(*scene, Screen::Play);
    GamePlayController& session = scene->session();
    // The replay needs some progress to clear, so auto fill runs until the bar has moved and is
    // then switched off, which keeps it from filling on while the toast is measured.
    ASSERT_TRUE(scene->AutoFillUntil([&] { return session.Process->FillAmount > 0; }, 30));
    session.OnClickBtnAutoFillTestOff();
    scene->Run(1.0);
    scene->Tap(kPlay + "/BtnReplay");
    // Waits out the view's reset with 0.2 seconds to spare, so the toast is measured once the
    // replay has settled.
    scene->Run(GamePlayController::kViewResetSeconds + 0.2);
    const std::string toast = ScreensScene::kHud + "/UndoToast";
    ASSERT_TRUE(scene->Shown(toast + "/BtnUndo"));
    const Box box = BoxOf(*scene, toast);
    EXPECT_TRUE(box.OnScreen()) << box;
    EXPECT_FALSE(box.Overlaps(BoxOf(*scene, kTray))) << box;
    // Walks the direct children of the play group instead of a fixed list, so a new button placed
    // there is checked without a change to this test.
    for (engine::Transform* child : scene->Find(kPlay)->transform().children()) {
        engine::GameObject& control = child->gameObject();
        // rfind with position 0 is a test for the prefix "Btn". Inactive buttons are passed over
        // because BoxOf would report them.
        if (!control.activeSelf() || control.name().rfind("Btn", 0) != 0) continue;
        const Box b = BoxOf(*scene, kPlay + "/" + control.name());
        EXPECT_FALSE(box.Overlaps(b)) << "the toast " << box << " covers " << control.name() << " " << b;
    }
}

TEST(LockedTile, ShowsItsWholeNameOverTheVeilAndThePriceUnderIt) {
    auto scene = MakeScene();
    GoTo(*scene, Screen::List);
    // Tank is the model MakeScene gives a price, which is why its tile carries the ImgLock veil.
    const std::string tile = ScreensScene::kList + "/Tank";
    ASSERT_TRUE(scene->Shown(tile + "/ImgLock"));
    const Box name = BoxOf(*scene, tile + "/Name");
    for (const char* part : {"ImgLock/Price", "ImgLock/Foot", "ImgLock/Badge"})
        EXPECT_FALSE(name.Overlaps(BoxOf(*scene, tile + "/" + part))) << "the name " << name << " is covered by " << part;
    EXPECT_LT(BoxOf(*scene, tile + "/ImgLock/Price").hi.y, name.lo.y) << "the price sits under the name";
    // Drawn after the veil, so the name is not faded with the pictures.
    EXPECT_GT(scene->Find(tile + "/Name")->transform().GetSiblingIndex(),
              scene->Find(tile + "/ImgLock")->transform().GetSiblingIndex());
}

// The balance in a header pill: its digits centred in the room right of the coin, so "0" does
// not leave the pill half empty and the number stays put as it counts up; a long one fits.
TEST(CoinPill, TheAmountSitsCentredRightOfTheCoinWhateverItsDigits) {
    auto scene = MakeScene();
    const Box pill = BoxOf(*scene, kCoins);
    const Box coin = BoxOf(*scene, kCoins + "/IconGold");
    // Halfway between the coin's right edge and the pill's: a coin ending at 60 in a pill ending
    // at 200 would put the middle at 130.
    const float middle = (coin.hi.x + pill.hi.x) * 0.5f;
    auto& fonts = scene->world.Get<engine::FontLibrary>();
    int credited = 0;
    // These are balances, not credits. Each round credits the difference, here 0, 7, 293, 12045
    // and 1222222, so the list has to stay in ascending order.
    for (int amount : {0, 7, 300, 12345, 1234567}) {
        SCOPED_TRACE(amount);
        CoinWallet(scene->world.Get<engine::SaveStore>()).Credit(amount - credited);
        credited = amount;
        // The label counts up to a new balance over kCountSeconds; measuring sooner would catch a
        // number on its way.
        scene->Run(CoinLabel::kCountSeconds + 0.2);
        // The amount's glyphs: the text atlas's quads inside the pill.
        glm::vec2 lo(1e9f), hi(-1e9f);
        int glyphs = 0;
        for (const auto& q : scene->world.Get<engine::UiSystem>().drawList().quads) {
            const glm::vec2 c = (q.min() + q.max()) * 0.5f;
            // A quad counts when it is drawn from the font atlas and its centre lies in the pill,
            // which leaves out pictures and text elsewhere on the screen.
            if (q.texture != fonts.atlas() || c.x < pill.lo.x || c.x > pill.hi.x || c.y < pill.lo.y || c.y > pill.hi.y)
                continue;
            lo = glm::min(lo, q.min());
            hi = glm::max(hi, q.max());
            ++glyphs;
        }
        // One quad per digit, so 12345 must give five. Stopping here on a mismatch also keeps the
        // checks below from using bounds that no glyph has set.
        ASSERT_EQ(glyphs, int(std::to_string(amount).size()));
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, middle, 4.0f);
        EXPECT_GT(lo.x, coin.hi.x) << "clear of the coin";
        EXPECT_LT(hi.x, pill.hi.x) << "inside the pill";
    }
}

}  // namespace
}  // namespace game::test
