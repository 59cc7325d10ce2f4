/*
 * Fills one category button with its icon and readable name and passes a click on to whatever
 * action was set last.
 */
#include "game/selection/item_catergory.h"

#include "game/ui/widget_sync.h"

namespace game {

std::string ItemCatergory::Label(const std::string& key) {
    std::string label = key;
    for (char& c : label)
        if (c == '_') c = ' ';
    return label;
}

// The raw key stays in the description handed to SetImageSprite, while the player sees the label
// with blanks.
void ItemCatergory::ShowUI(const std::string& icon, const std::string& keyCatergory) {
    label_ = Label(keyCatergory);
    SetText(world(), txtName, label_);
    SetImageSprite(world(), _imageIcon, icon, "the category " + keyCatergory + " (icon)");
}

void ItemCatergory::OnClick() {
    // A button without an action ignores the click.
    if (_actionOnclick) _actionOnclick();
}

}  // namespace game
