/*
 * Builds templates by hand and a world whose session and progress bar are fakes, so that tests can
 * run a model and read back what it asked for. The constructor makes the asset, session and bar;
 * Open then ties a model instance to them and to a record. ColourPart works on the parts of an
 * opened model, and Advance moves the world's time on.
 */
#include "tests/game/model/model_fixture.h"

#include "engine/log/log.h"

namespace game::test {

TemplatePart MakePart(const std::string& name, int typePart, float y, const std::vector<int>& numbers) {
    TemplatePart p;
    p.name = name;
    p.typePart = typePart;
    p.resetVector3 = {0.0f, y, 0.0f};
    for (size_t i = 0; i < numbers.size(); ++i)
        p.marbles.push_back(TemplateMarble{{0.1f * float(i), 0.0f, 0.0f}, numbers[i]});
    return p;
}

ModelTemplate MakeTemplate(const std::vector<TemplatePart>& parts) {
    ModelTemplate t;
    t.type = "Car";
    t.positionMarkers = {{0, 2, 2}, {1, 2, 2}};
    t.parts = parts;
    return t;
}

ModelBench::ModelBench() {
    engine::SetConsoleLogLevel(spdlog::level::off);
    DataAssetContent content;
    for (int i = 0; i < kPaletteSize; ++i) {
        NamedMaterial m;
        m.name = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        m.material.color = glm::vec4(float(i) / kPaletteSize, 0.5f, 0.5f, 1.0f);
        content.listMaterials.push_back(m);
    }
    content.MaterialWhiteDefault.material.color = glm::vec4(1.0f);
    content.MaterialBlackDefault.material.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    asset = &DataAsset::Create(world, content);
    auto& s = world.CreateObject("Session");
    session = &s.AddComponent<FakeSession>();
    process = &s.AddComponent<FakeProcess>();
}

std::shared_ptr<DataModel> ModelBench::FreshRecord(const ModelTemplate& t) const {
    auto record = NewDataModel();
    std::vector<TypePart> parts;
    for (int tp : t.PartTypes()) parts.push_back(TypePartFromIndex(tp));
    FillPartEntriesIfEmpty(*record, parts);
    return record;
}

ModelController& ModelBench::Open(const ModelTemplate& t, std::shared_ptr<DataModel> record) {
    auto& root = BuildModelInstance(world, t, TypeModel::Car);
    root.SetActive(true);
    model = root.GetComponent<ModelController>();
    // The session gets the model and the record before SetUp, because SetUp already calls back
    // into it: a part shown during set-up would otherwise not be marked in the record.
    session->model = model;
    session->record = record;
    model->SetSession(session);
    model->SetProcess(process);
    model->SetUp(*record, false);
    return *model;
}

void ModelBench::Advance(double seconds) {
    // Whole steps of 0.05 run until the time is covered, so 0.12 gives three ticks.
    for (double t = 0; t < seconds; t += 0.05) world.Tick(0.05);
}

void ModelBench::ColourPart(PartTheModel& part, int count) {
    for (auto& m : part.MarblesList) {
        // A count of -1 is never lowered and so never stops the loop; marbles already filled are
        // passed over without using up the count.
        if (count == 0) break;
        if (m.isFillColor) continue;
        part.UnOnClickMarble(m.Id);
        part.ChangeColorMarble(m.Id);
        if (count > 0) --count;
    }
}

}  // namespace game::test
