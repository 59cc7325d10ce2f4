/*
 * Restores a model from its record part by part, then tells the session and the progress bar the
 * outcome. Both are stored as ids and looked up on each use, and calls to an absent one are
 * skipped, so SetSession and SetProcess must come before SetUp for its notifications to arrive.
 * Later progress comes back from the parts through UpdataProcess.
 */
#include "game/model/model_controller.h"

#include "engine/log/log.h"
#include "game/model/model_session_hooks.h"
#include "game/model/process_receiver.h"

namespace game {

void ModelController::SetProcess(engine::Component* processController) {
    if (processController) process_ = processController->id();
    if (ProcessReceiver* p = process()) p->ResetUI();
}

void ModelController::SetSession(engine::Component* session) {
    session_ = session ? session->id() : engine::ComponentId{};
}

ModelSessionHooks* ModelController::session() const {
    if (!session_) return nullptr;
    // The hooks are an interface beside Component, so a cross-cast is needed; it gives null when
    // the component does not implement them.
    return dynamic_cast<ModelSessionHooks*>(world().Resolve(session_));
}

ProcessReceiver* ModelController::process() const {
    if (!process_) return nullptr;
    return dynamic_cast<ProcessReceiver*>(world().Resolve(process_));
}

PartTheModel* ModelController::Part(int index) const {
    if (index < 0 || size_t(index) >= PartTheModelList.size()) return nullptr;
    return PartTheModelList[size_t(index)].Get();
}

// Parts that are gone are left out, so a position in this list matches a part's index only while
// all parts exist.
std::vector<TypePart> ModelController::PartTypes() const {
    std::vector<TypePart> out;
    for (const auto& p : PartTheModelList)
        if (p) out.push_back(p->typePart);
    return out;
}

int ModelController::MarbleCount() const {
    int n = 0;
    for (const auto& p : PartTheModelList)
        if (p) n += p->MarbleCount();
    return n;
}

bool ModelController::RecordColoursEveryMarble(const DataModel& data) const {
    // Without this, a model with no parts would pass the loop untested and count as done.
    if (PartCount() == 0) return false;
    for (int i = 0; i < PartCount(); ++i) {
        PartTheModel* part = Part(i);
        if (!part) return false;
        const auto* entry = data.DataPartTheModel.Find(part->typePart);
        if (!entry || !*entry) return false;
        // Counts distinct valid ids, so repeats and stray ids cannot make up for missing marbles:
        // {0, 0, 1, 9} in a part of three counts as 2 and is not complete.
        std::vector<uint8_t> seen(size_t(part->MarbleCount()), 0);
        int count = 0;
        for (int id : (*entry)->listIdMarblesFillColor) {
            if (id < 0 || id >= part->MarbleCount() || seen[size_t(id)]) continue;
            seen[size_t(id)] = 1;
            ++count;
        }
        if (count < part->MarbleCount()) return false;
    }
    return true;
}

void ModelController::SetUp(const DataModel& data, bool isUI) {
    engine::Log().debug("model nay done: {}", data.IsDone ? "True" : "False");
    isDone = data.IsDone;
    const int count = PartCount();
    // Four parts give 0.25 each; the test avoids dividing by zero.
    progressPercentageOfAPart = count > 0 ? 1.0f / float(count) : 0.0f;

    // The progress action holds a handle rather than this, so a call made after the controller is
    // gone does nothing.
    engine::Handle<ModelController> self(this);
    const DataPartTheModel fresh;
    for (int i = 0; i < count; ++i) {
        PartTheModel* part = Part(i);
        if (!part) continue;
        engine::Transform& t = part->transform();
        // A part lifted by an earlier session keeps the rest position it had then.
        if (t.localPosition().y < PartTheModel::kLiftHeight) part->resetVector3 = t.localPosition();
        // Must follow the saving of the rest position: once lifted, the part no longer passes the
        // height test above and its rest position would not be recorded.
        if (!isDone) {
            part->gameObject().SetActive(false);
            t.SetLocalPosition({t.localPosition().x, PartTheModel::kLiftHeight, t.localPosition().z});
        }
        // The lookup may give no entry or an entry holding null; both count as missing.
        const auto* record = data.DataPartTheModel.Find(part->typePart);
        if (!record || !*record) {
            // A record made for another version of this model: the part starts fresh rather
            // than failing the whole restore.
            engine::Log().warn("{}: no saved entry for {}; starting it fresh", ToString(type),
                               ToString(part->typePart));
        }
        // Stays true for the last part, which has no next one. A next part without a record counts
        // as not shown.
        bool nextShown = true;
        if (PartTheModel* next = Part(i + 1)) {
            const auto* nextRecord = data.DataPartTheModel.Find(next->typePart);
            nextShown = nextRecord && *nextRecord && (*nextRecord)->IsShow;
        }
        AmountGoldReceived += part->MarbleCount();
        part->SetUp(
            [self] {
                if (ModelController* c = self.Get()) c->UpdataProcess();
            },
            record && *record ? **record : fresh, i, isUI, this, nextShown);
        // Waits for the last part's SetUp, so the session does not start play while earlier parts
        // are still being restored.
        if (i == count - 1) {
            if (ModelSessionHooks* s = session()) {
                s->ShowAllBucketInModel();
                s->SetIsIsPlay(true);
            }
        }
    }

    ModelSessionHooks* s = session();
    if (!s) return;
    if (isDone) {
        s->SetUpUIWinGame();
        // 1.0 is the share of all parts together, where UpdataProcess passes a single part's.
        if (ProcessReceiver* p = process()) p->UpdateProcess(1.0f);
    }
    s->UnLock();
}

void ModelController::UpdataProcess() {
    if (ProcessReceiver* p = process()) p->UpdateProcess(progressPercentageOfAPart);
}

glm::vec3 ModelController::GetPositionMiddleModelShow(const glm::vec3& vec3PartChoose) {
    engine::GameObject* marker = world().Resolve(MiddleToRotate);
    if (!marker) return transform().position();
    PartTheModel* first = Part(0);
    float h0 = first ? first->resetVector3.y : 0.0f;
    // Uses the rest height saved by SetUp, since the first part may be lifted now. Rest height 1
    // and a given height of 3 put the marker at 2, in the model's local space.
    marker->transform().SetLocalPosition({0.0f, h0 + (vec3PartChoose.y - h0) * 0.5f, 0.0f});
    return marker->transform().position();
}

void ModelController::ResetModel() {
    for (const auto& p : PartTheModelList)
        if (p) p->ResetPart();
}

void ModelController::SetIsTriggerMark() {
    for (const auto& p : PartTheModelList)
        if (p) p->SetIsTriggerMark();
}

void ModelController::Clear() {
    for (const auto& p : PartTheModelList)
        if (p) p->Clear();
    if (engine::GameObject* marker = world().Resolve(MiddleToRotate)) world().Destroy(*marker);
    MiddleToRotate = {};
    // Must stay last, because the component gives itself up for destruction here.
    world().Destroy(*this);
}

void ModelController::SetPositionDefault() {
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalScale(vecScale);
}

}  // namespace game
