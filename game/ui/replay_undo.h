#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/data_records.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"

namespace game {

class GamePlayController;

// The toast that takes a replay back: a replay (or a finished tile's "Play again") clears a
// model in one tap, and for kShowSeconds afterwards "Undo" puts the model's record back
// exactly as it was (written at once) and sets the model up from it again. Lives on the toast object, which it shows and
// hides; leaving the model drops the offer.
class ReplayUndo : public engine::Component {
public:
    static constexpr double kShowSeconds = 5.0;

    engine::Handle<GamePlayController> session;

    // Called just before a replay clears the open model: keeps its record and shows the
    // toast. A model with nothing to lose keeps any offer already up.
    void Offer();
    // The same for a clear made before the model was opened (a finished tile's "Play
    // again"): `before` is the open model's record as it was.
    void Offer(const DataModel& before);
    void OnClickUndo();

    bool offered() const { return before_.has_value(); }
    double secondsLeft() const { return left_; }

protected:
    void Update() override;
    void OnDisable() override { Withdraw(); }

private:
    void Withdraw();

    std::optional<DataModel> before_;
    TypeCatergory catergory_ = TypeCatergory::None;
    TypeModel model_ = TypeModel::None;
    double left_ = 0;
};

}  // namespace game
