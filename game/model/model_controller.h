#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/data_records.h"
#include "game/data/type_model.h"
#include "game/model/part_the_model.h"

namespace game {

class ModelSessionHooks;
class ProcessReceiver;

// The root of one colourable model: its parts ordered lowest first, the restore of the whole
// model from its record, and the progress it reports (one share per finished part).
class ModelController : public engine::Component {
public:
    TypeModel type = TypeModel::None;
    // Parts in order; a part's position is its Index.
    std::vector<engine::Handle<PartTheModel>> PartTheModelList;
    float progressPercentageOfAPart = 0;
    glm::vec3 vecScale{1.0f};
    bool isDone = false;
    // Marker child whose height gives the view its vertical centre.
    engine::ObjectId MiddleToRotate;
    // Grows by each part's marble count at every set-up; nothing reads it.
    int AmountGoldReceived = 0;
    int indexPart = 0;
    // Where falling marbles are thrown from, in the model's space.
    std::vector<glm::vec3> positionMarkers;

    // Stores the bar when given (a component implementing ProcessReceiver), then empties the
    // stored bar if there is one.
    void SetProcess(engine::Component* processController);
    // The play session to call (a component implementing ModelSessionHooks); null for none.
    void SetSession(engine::Component* session);
    ModelSessionHooks* session() const;
    ProcessReceiver* process() const;

    // Restores the whole model from its record.
    void SetUp(const DataModel& data, bool isUI);
    // Every marble of every part is listed as coloured: the model is done, whatever the
    // record's flag says (a run that ended between the last landing and the win).
    bool RecordColoursEveryMarble(const DataModel& data) const;
    // The progress action handed to every part: one part's share on the bar.
    void UpdataProcess();
    // Moves the marker halfway between the first part's rest height and the given height;
    // returns the marker's world position.
    glm::vec3 GetPositionMiddleModelShow(const glm::vec3& vec3PartChoose);
    // Every marble back to the base look, not coloured.
    void ResetModel();

    // Preparation aids (templates ship prepared): triggers, clean-up, default placement.
    void SetIsTriggerMark();
    void Clear();
    void SetPositionDefault();

    PartTheModel* Part(int index) const;
    int PartCount() const { return int(PartTheModelList.size()); }
    // The parts' record keys in part order (fills a new model record).
    std::vector<TypePart> PartTypes() const;
    int MarbleCount() const;

private:
    engine::ComponentId process_;
    engine::ComponentId session_;
};

}  // namespace game
