// The smallest text the screens draw is what the desktop's minimum window size is made for.
#include "game/ui/text_sizes.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

void CollectTexts(engine::Transform& t, std::vector<engine::Text*>& out) {
    if (auto* text = t.gameObject().GetComponent<engine::Text>()) out.push_back(text);
    for (engine::Transform* child : t.children()) CollectTexts(*child, out);
}

TEST(TextSizes, NoScreenDrawsTextSmallerThanTheSmallestSize) {
    ScreensScene scene({{{TypeCatergory::Vehicle, {TypeModel::Car}}}});
    // The play screen and its popups are built too once a model has been opened.
    scene.OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
    std::vector<engine::Text*> texts;
    for (engine::GameObject* root : scene.world.Roots()) CollectTexts(root->transform(), texts);
    ASSERT_GT(texts.size(), 10u);
    for (engine::Text* t : texts) {
        EXPECT_GE(t->fontSize(), kSmallestTextSize) << t->gameObject().Path() << " \"" << t->text() << "\"";
    }
}

}  // namespace
}  // namespace game::test
