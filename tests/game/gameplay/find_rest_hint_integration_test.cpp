// The find-the-rest hint in the real game scene: it turns the model so the last marble of the
// selected colour, hidden on the far side, is hit by a ray from the screen centre; it colours
// a marble no turn can show; it comes by itself only after a quiet spell, with few left and
// its switch on; the found marble pulses.
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/app/tap_targets.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/find_rest_hint.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/gameplay/reveal_turn.h"
#include "game/view/rotate_with_mouse.h"
#include "game/model/part_the_model.h"
#include "game/ui/ui_kit.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

constexpr float kSpacing = 0.1f;

// A cube of marbles `side` wide, hollow or solid; `colourOf` picks each marble's colour from
// its grid cell (-h..h on each axis).
ModelTemplate Cube(int side, bool hollow, const std::function<int(glm::ivec3)>& colourOf) {
    ModelTemplate t;
    t.type = "Car";
    TemplatePart part;
    part.name = "Part0";
    const int h = side / 2;
    for (int z = -h; z <= h; ++z) {
        for (int y = -h; y <= h; ++y) {
            for (int x = -h; x <= h; ++x) {
                const bool surface = std::abs(x) == h || std::abs(y) == h || std::abs(z) == h;
                if (hollow && !surface) continue;
                part.marbles.push_back({glm::vec3(x, y + h, z) * kSpacing, colourOf({x, y, z})});
            }
        }
    }
    t.parts.push_back(part);
    return t;
}

// The back face (away from the camera) holds the first `count` marbles of colour 1, the rest
// of the shell is colour 3. Colour 1 comes first in the bar, so it is selected.
ModelTemplate ShellWithBackMarbles(int count) {
    auto n = std::make_shared<int>(0);
    return Cube(7, true, [n, count](glm::ivec3 c) {
        if (c.z == 3 && std::abs(c.x) <= 1 && std::abs(c.y) <= 2 && (*n)++ < count) return 1;
        return 3;
    });
}

class FindRest : public ::testing::Test {
protected:
    void Open(ModelTemplate model) {
        scene = std::make_unique<SessionScene>(std::map<TypeModel, ModelTemplate>{{TypeModel::Car, std::move(model)}});
        scene->Open(TypeModel::Car);
        scene->Run(1.0);  // the part has dropped into place
        ASSERT_NE(scene->session().CurrentPart(), nullptr);
    }
    FindRestHint& hint() { return *scene->objects.findRest.Get(); }
    PartTheModel& part() { return *scene->session().CurrentPart(); }
    int Selected() { return scene->session().SelectedBucket()->Number; }
    void Select(int number) { scene->objects.bucketBar.Get()->Bucket(number)->BtnOnClick(); }
    engine::Camera& camera() { return *engine::Camera::main(); }
    // The marble the ray through this screen point hits first, or -1.
    int FirstHit(glm::vec2 at) {
        auto hit = scene->world.Get<engine::Physics>().Raycast(camera().ScreenPointToRay(at),
                                                               GamePlayController::kRayLength, scene->session().mask);
        if (!hit) return -1;
        Marbles* m = part().MarbleFromHit(*hit);
        return m ? m->Id : -1;
    }
    glm::vec2 Centre() { return {camera().pixelWidth() * 0.5f, camera().pixelHeight() * 0.5f}; }
    // Marbles of the selected colour the player can tap as the model stands.
    int VisibleOfSelected() {
        int n = 0;
        for (const Marbles& m : part().MarblesList) {
            if (m.isFillColor || m.Number != Selected()) continue;
            n += FirstHit(scene->ScreenOf(0, m.Id)) == m.Id;
        }
        return n;
    }
    int OnlyOfSelected() {
        for (const Marbles& m : part().MarblesList)
            if (!m.isFillColor && m.Number == Selected()) return m.Id;
        return -1;
    }
    float DrawnRadius(int id) { return part().batch()->instances().at(size_t(id)).radius; }

    std::unique_ptr<SessionScene> scene;
};

TEST_F(FindRest, TheHintTurnsAFarSideMarbleOntoTheScreenCentre) {
    Open(ShellWithBackMarbles(1));
    ASSERT_EQ(Selected(), 1);
    const int id = OnlyOfSelected();
    ASSERT_EQ(VisibleOfSelected(), 0) << "the marble starts hidden behind the model";
    const glm::vec3 rotationBefore = scene->session().model.Get()->transform().eulerAngles();

    EXPECT_EQ(hint().Hint(), FindRestHint::Outcome::Turned);
    EXPECT_TRUE(hint().turning());
    scene->Run(FindRestHint::kTurnSeconds + 2 * SessionScene::kStep);
    EXPECT_FALSE(hint().turning()) << "the turn takes at most " << FindRestHint::kTurnSeconds << " s";
    EXPECT_NE(scene->session().model.Get()->transform().eulerAngles(), rotationBefore);
    EXPECT_EQ(FirstHit(Centre()), id) << "a tap at the centre of the screen reaches it";
    EXPECT_EQ(hint().pulsingMarble(), id);
    EXPECT_EQ(scene->Claimed(0), 0) << "the hint shows the marble; the player colours it";
}

TEST_F(FindRest, AMarbleAlreadyInViewIsBroughtToTheCentreWithASmallTurn) {
    // The front face's centre (towards the camera) is the only marble of colour 1.
    Open(Cube(7, true, [](glm::ivec3 c) { return c == glm::ivec3(0, 0, -3) ? 1 : 3; }));
    ASSERT_EQ(VisibleOfSelected(), 1);
    const glm::quat before = scene->session().model.Get()->transform().rotation();
    ASSERT_EQ(hint().Hint(), FindRestHint::Outcome::Turned);
    scene->Run(FindRestHint::kTurnSeconds + 2 * SessionScene::kStep);
    const glm::quat after = scene->session().model.Get()->transform().rotation();
    const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(before, after)))));
    EXPECT_LT(degrees, 60.0f) << "the shortest way, not round the back";
    EXPECT_EQ(FirstHit(Centre()), OnlyOfSelected());
}

TEST_F(FindRest, TheMarbleEndsWhereAFingerReachesItNotUnderAControl) {
    Open(ShellWithBackMarbles(1));
    // A panel over the middle of the screen, where the far-side marble would face the eye
    // (the cube, framed to the free area, is wider than the panel).
    engine::GameObject* canvas = scene->world.FindByPath("SessionCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject& panel = uikit::Placed(scene->world, &canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {320, 320});
    uikit::AddImage(panel, "", glm::vec4(1.0f));
    scene->Run(SessionScene::kStep);
    ASSERT_FALSE(PointReachesModel(scene->world, Centre())) << "the panel takes taps at the centre";
    const int id = OnlyOfSelected();

    ASSERT_EQ(hint().Hint(), FindRestHint::Outcome::Turned);
    scene->Run(FindRestHint::kTurnSeconds + 2 * SessionScene::kStep);
    const glm::vec2 at = scene->ScreenOf(0, id);
    EXPECT_EQ(FirstHit(at), id) << "nothing of the model in front of it";
    EXPECT_TRUE(PointReachesModel(scene->world, at)) << "a tap on it reaches the model, not the panel";
    EXPECT_EQ(hint().pulsingMarble(), id);
}

TEST_F(FindRest, AnEnclosedMarbleIsColouredDirectly) {
    // A solid cube: its middle marble is two layers deep on every side.
    Open(Cube(5, false, [](glm::ivec3 c) { return c == glm::ivec3(0) ? 2 : 1; }));
    Select(2);
    ASSERT_EQ(Selected(), 2);
    const int id = OnlyOfSelected();
    Marbles& marble = *part().MarbleAt(id);
    engine::GameObject* pivot = scene->world.Resolve(scene->objects.rotate.Get()->objectCenter);
    const RevealView view{camera().transform().position(), camera().transform().forward(), camera().transform().up(),
                          std::tan(glm::radians(camera().fieldOfView) * 0.5f), camera().aspect()};
    const RevealTarget target{part().gameObject().id(), id, part().transform().TransformPoint(marble.localPosition())};
    ASSERT_FALSE(FindRevealTurn(scene->world.Get<engine::Physics>(), view, pivot->transform().position(), target,
                                scene->session().mask, GamePlayController::kRayLength))
        << "no turn shows it";

    EXPECT_EQ(hint().Hint(), FindRestHint::Outcome::ColouredDirectly);
    scene->Run(1.0);
    EXPECT_TRUE(marble.isFillColor);
    EXPECT_EQ(scene->Coloured(0), 1) << "a falling marble coloured it";
    EXPECT_FALSE(hint().turning());
}

TEST_F(FindRest, TheFoundMarblePulsesInItsColourAndSettlesBack) {
    Open(ShellWithBackMarbles(1));
    const int id = OnlyOfSelected();
    Marbles& marble = *part().MarbleAt(id);
    const float size = DrawnRadius(id);
    const uint16_t highlighted = marble.material();
    ASSERT_EQ(highlighted, part().looks().Pending(marble.Number)) << "the selected colour's marbles are highlighted";
    ASSERT_EQ(hint().Hint(), FindRestHint::Outcome::Turned);
    float largest = size;
    int framesInColour = 0;
    for (double t = 0; t < FindRestHint::kPulseSeconds; t += SessionScene::kStep) {
        scene->world.Tick(SessionScene::kStep);
        largest = std::max(largest, DrawnRadius(id));
        framesInColour += marble.material() == part().looks().Colour(marble.Number);
    }
    EXPECT_GT(largest, size * 1.3f) << "the pulse is plain to see";
    EXPECT_GT(framesInColour, 10) << "it flashes the colour it waits for";
    scene->Run(0.5);
    EXPECT_EQ(hint().pulsingMarble(), -1);
    EXPECT_FLOAT_EQ(DrawnRadius(id), size);
    EXPECT_EQ(marble.material(), highlighted);
    EXPECT_FALSE(marble.isFillColor) << "the hint shows it; it does not colour it";
}

// A dark colour's still-to-colour look and its own colour are both dark: blinking between the
// two is lost at small sizes, so between beats it flashes light instead; a light colour's
// pulse blinks between its own colour and its still-to-colour look.
TEST(FindRestPulse, ADarkColourFlashesLightBetweenBeatsALightOneShowsItsStillToColourLook) {
    struct Case {
        const char* name;
        glm::vec3 colour;
        bool flashesLight;
    } cases[] = {
        {"ink", {0.17f, 0.18f, 0.23f}, true},
        {"slate", {0.31f, 0.34f, 0.4f}, true},
        {"red", {0.89f, 0.2f, 0.23f}, false},
        {"snow", {0.97f, 0.97f, 0.96f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionScene scene({{TypeModel::Car, ShellWithBackMarbles(1)}}, {}, [&c](DataAssetContent& palette) {
            palette.listMaterials[1].material.color = glm::vec4(c.colour, 1.0f);
            palette.MaterialBlackDefault.material.color = glm::vec4(0.7f, 0.7f, 0.72f, 1.0f);
        });
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
        PartTheModel& part = *scene.session().CurrentPart();
        ASSERT_EQ(scene.session().SelectedBucket()->Number, 1);
        Marbles* marble = nullptr;
        for (Marbles& m : part.MarblesList)
            if (m.Number == 1) marble = &m;
        ASSERT_NE(marble, nullptr);
        const MarbleLooks& looks = part.looks();
        ASSERT_EQ(scene.objects.findRest.Get()->Hint(), FindRestHint::Outcome::Turned);
        int inColour = 0, inFlash = 0, other = 0;
        for (double t = 0; t < FindRestHint::kPulseSeconds - 0.1; t += SessionScene::kStep) {
            scene.world.Tick(SessionScene::kStep);
            const uint16_t shown = marble->material();
            inColour += shown == looks.Colour(1);
            inFlash += shown == looks.Flash(1);
            other += shown != looks.Colour(1) && shown != looks.Flash(1);
        }
        EXPECT_GT(inColour, 10);
        EXPECT_GT(inFlash, 10);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(looks.Flash(1) != looks.Pending(1), c.flashesLight);
        const auto& table = scene.world.Get<engine::SphereMaterials>().list();
        auto lightness = [&](uint16_t look) { return glm::dot(glm::vec3(table[look].color), glm::vec3(0.3f, 0.59f, 0.11f)); };
        if (c.flashesLight) {
            // The flash is lighter than the dimmed look, so it stands out of everything around.
            EXPECT_GT(lightness(looks.Flash(1)), lightness(looks.black) + 0.1f);
            EXPECT_GT(lightness(looks.Flash(1)), lightness(looks.Pending(1)) + 0.3f);
        }
        scene.Run(1.0);
        EXPECT_EQ(marble->material(), looks.Pending(1)) << "settles back to its still-to-colour look";
    }
}

struct AutoCase {
    const char* name;
    int left;        // marbles of the selected colour left
    bool switchOn;
    bool comes;      // the hint comes by itself after the quiet spell
};

class FindRestByItself : public FindRest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(FindRestByItself, AfterSixQuietSecondsWithFewLeft) {
    const AutoCase& c = GetParam();
    Open(ShellWithBackMarbles(c.left));
    ASSERT_EQ(scene->session().SelectedBucket()->Quantity, c.left);
    scene->world.Get<engine::SaveStore>().Save<bool>(SaveKeys::FindRestHint, c.switchOn);
    scene->Run(FindRestHint::kIdleSeconds - 1.5);  // 1 s already passed while the part dropped
    EXPECT_FALSE(hint().turning()) << "not before the quiet spell is over";
    EXPECT_EQ(hint().pulsingMarble(), -1);
    scene->Run(1.0);
    EXPECT_EQ(hint().pulsingMarble() >= 0, c.comes);
    if (c.comes) {
        scene->Run(FindRestHint::kTurnSeconds);
        EXPECT_EQ(FirstHit(Centre()), hint().pulsingMarble());
    }
}

INSTANTIATE_TEST_SUITE_P(Hint, FindRestByItself,
                         ::testing::Values(AutoCase{"OneLeft", 1, true, true}, AutoCase{"TenLeft", 10, true, true},
                                           AutoCase{"ElevenLeft", 11, true, false},
                                           AutoCase{"SwitchedOff", 1, false, false}),
                         [](const ::testing::TestParamInfo<AutoCase>& info) { return info.param.name; });

TEST_F(FindRest, AColouredMarbleStartsTheQuietSpellAgain) {
    Open(ShellWithBackMarbles(3));
    scene->Run(3.0);
    // The player colours one through the bar's own rule.
    ASSERT_TRUE(scene->session().SelectedBucket()->NextUnclaimed(part()));
    scene->session().touchColouring().ClaimByTouch(part(), *scene->session().SelectedBucket()->NextUnclaimed(part()));
    scene->Run(FindRestHint::kIdleSeconds - 1.0);
    EXPECT_EQ(hint().pulsingMarble(), -1) << "six seconds are counted from the last marble";
    scene->Run(2.0);  // its falling marble landed half a second after the claim
    EXPECT_GE(hint().pulsingMarble(), 0);
}

}  // namespace
}  // namespace game::test
