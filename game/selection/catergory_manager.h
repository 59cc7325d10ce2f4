#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/click_gate.h"
#include "game/data/catalogue.h"

namespace game {

class ItemCatergory;

// The first view of the selection screen: one button per category of the catalogue, in
// catalogue order, each with the category's icon and name. A tap opens the category's list.
class CatergoryManager : public engine::Component, public engine::IClickGate {
public:
    // Its buttons take no click in the first moment after it appears.
    bool TakesClicks() const override;
    using ButtonFactory = std::function<ItemCatergory&(engine::World&, engine::Transform& content)>;

    AssetCatergory Data;
    ButtonFactory PrefabItemCatergory;
    engine::ObjectId transformsConten;
    engine::ObjectId UI;
    engine::ObjectId myScrollRect;

    // Builds the buttons; called again (a changed catalogue), it replaces the ones it built.
    void SetUp(const AssetCatergory& data);
    void InitItemCatergory();
    void Show();
    void Hide();
    void OnClickCatergory(TypeCatergory catergory);

    const std::vector<engine::Handle<ItemCatergory>>& buttons() const { return buttons_; }

    // A tap this soon after the screen appeared is the tail of the tap that brought it up.
    static constexpr double kSettleSeconds = 0.2;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Handle<ItemCatergory>> buttons_;
    double shownAt_ = -1e9;
};

}  // namespace game
