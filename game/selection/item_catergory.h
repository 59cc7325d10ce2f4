#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

// One category button: the category's icon and its name with every "_" shown as a blank.
class ItemCatergory : public engine::Component {
public:
    engine::ObjectId _imageIcon;
    engine::ObjectId txtName;
    engine::ObjectId btnOnClick;
    std::function<void()> _actionOnclick;

    // The icon by sprite path (a neutral placeholder when it cannot be loaded) and the label.
    void ShowUI(const std::string& icon, const std::string& keyCatergory);
    void SetUpActionClick(std::function<void()> action) { _actionOnclick = std::move(action); }
    void OnClick();

    const std::string& label() const { return label_; }
    static std::string Label(const std::string& key);

private:
    std::string label_;
};

}  // namespace game
