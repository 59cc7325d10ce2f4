#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/data/data_asset.h"
#include "game/data/record_setup.h"
#include "game/model/model_controller.h"
#include "game/model/model_factory.h"
#include "game/model/model_session_hooks.h"
#include "game/model/model_template.h"
#include "game/model/process_receiver.h"

namespace game::test {

// A progress bar that adds up what it is given and clamps at full, as the real widget does.
class FakeProcess : public engine::Component, public ProcessReceiver {
public:
    float fillAmount = 0;
    int resets = 0;
    std::vector<float> updates;
    void ResetUI() override {
        ++resets;
        fillAmount = 0;
    }
    void UpdateProcess(float value) override {
        updates.push_back(value);
        fillAmount = std::min(1.0f, fillAmount + value);
    }
};

// A play session that records what the model asks of it. SetPartChoose calls the part back,
// as the real session does.
class FakeSession : public engine::Component, public ModelSessionHooks {
public:
    ModelController* model = nullptr;
    bool fingerDown = false;
    bool test = false;
    bool autoFill = false;
    bool lockButton = false;
    bool isIsPlay = false;
    int doneGameStarted = 0;
    int doneGameFinished = 0;
    int showAllBuckets = 0;
    int unlocks = 0;
    int winViews = 0;
    std::vector<int> partChooses;                 // indices made current, in order
    std::vector<int> shownParts;                  // TypePart numbers reported shown
    std::vector<int> finishedParts;               // TypePart numbers reported finished
    std::vector<std::string> anchors;             // "0:<index>" or "N:<index>"
    std::shared_ptr<DataModel> record;            // where the reports are applied

    void SetPartChoose(int index) override {
        partChooses.push_back(index);
        if (model)
            if (PartTheModel* p = model->Part(index)) p->SetPartChoose();
    }
    void MarbleColoured(TypePart typePart, int id) override {
        if (!record) return;
        AddIdColorMaskFill(Entry(typePart), id);
        CheckModelPlay(*record);
    }
    void PartShown(TypePart typePart) override {
        shownParts.push_back(ToInt(typePart));
        if (record) Entry(typePart).IsShow = true;
    }
    void PartFinished(TypePart typePart) override {
        finishedParts.push_back(ToInt(typePart));
        if (record) Entry(typePart).IsShow = true;
    }
    bool isTest() const override { return test; }
    bool IsFingerOnScreen() const override { return fingerDown; }
    void SetAutoFill(bool v) override { autoFill = v; }
    void SetLockButton(bool v) override { lockButton = v; }
    engine::Routine DoneGame() override {
        ++doneGameStarted;
        return Completion();
    }
    void SetPostionPart0(PartTheModel& part) override { anchors.push_back("0:" + std::to_string(part.Index)); }
    void SetPostionPartN(PartTheModel& part) override { anchors.push_back("N:" + std::to_string(part.Index)); }
    void ShowAllBucketInModel() override { ++showAllBuckets; }
    void SetIsIsPlay(bool v) override { isIsPlay = v; }
    void UnLock() override { ++unlocks; }
    void SetUpUIWinGame() override { ++winViews; }

private:
    DataPartTheModel& Entry(TypePart typePart) {
        auto* e = record->DataPartTheModel.Find(typePart);
        if (!e) e = &record->DataPartTheModel.Set(typePart, std::make_shared<DataPartTheModel>());
        if (!*e) *e = std::make_shared<DataPartTheModel>();
        return **e;
    }
    engine::Routine Completion() {
        co_await engine::WaitSeconds{1.0};
        ++doneGameFinished;
    }
};

// A template part at rest height y with the given colour numbers on a row of marbles.
TemplatePart MakePart(const std::string& name, int typePart, float y, const std::vector<int>& numbers);
ModelTemplate MakeTemplate(const std::vector<TemplatePart>& parts);

// A world with a loaded DataAsset (palette of kPaletteSize colours), a session and a bar.
// One at a time: handles resolve in the newest world.
struct ModelBench {
    static constexpr int kPaletteSize = 12;

    ModelBench();
    // Builds an instance of `t`, wires session and bar, and restores it from `record`.
    ModelController& Open(const ModelTemplate& t, std::shared_ptr<DataModel> record);
    // A record with one fresh entry per part of `t`.
    std::shared_ptr<DataModel> FreshRecord(const ModelTemplate& t) const;
    void Advance(double seconds);
    // Colours up to `count` uncoloured marbles of the part (all when -1) the way the session
    // does: claim, record, land.
    void ColourPart(PartTheModel& part, int count = -1);

    engine::World world;
    DataAsset* asset = nullptr;
    FakeSession* session = nullptr;
    FakeProcess* process = nullptr;
    ModelController* model = nullptr;
};

class ModelFixture : public ::testing::Test, public ModelBench {};

}  // namespace game::test
