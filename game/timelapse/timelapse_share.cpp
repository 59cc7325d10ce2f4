/*
 * Films the open model, one job at a time, while the game keeps running. OnClickShare collects the
 * input on the game thread and hands it to a worker; Update then polls the job to move the bar,
 * and calls Finish once the worker is through. The threads share the Job: its atomics may be read
 * at any moment, but result and error only after finished is seen or the thread is joined.
 */
#include "game/timelapse/timelapse_share.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_service.h"
#include "game/data/progress_record.h"
#include "game/my_models/colour_match.h"
#include "game/scenes/game_scene.h"
#include "game/services/services.h"
#include "game/timelapse/pictures_folder.h"
#include "game/ui/ui_kit.h"

namespace game {

void TimelapseShare::Toast(const std::string& message) {
    engine::Log().info("share: {}", message);
    Services::Of(world()).ads().ShowMessage(message);
}

bool TimelapseShare::OnClickShare() {
    // Replacing a running job would destroy its std::thread while still joinable, which ends the
    // program.
    if (job_) return false;
    const auto& records = world().Get<ProgressRecord>();
    const GameSceneSource* source = FindGameSceneSource(world());
    std::optional<ModelTemplate> templ;
    if (source && source->loadTemplate)
        templ = source->loadTemplate(records.openCatergory(), records.openModel());
    std::vector<ColouringStep> order;
    if (templ) order = ColouringOrder(*templ, records.openRecord());
    // Covers a missing template as well as an order with no steps. Passing it also proves that
    // source is set, as templ is filled only through it, so the worker's setup can use source
    // unchecked.
    if (order.empty()) {
        Toast("Nothing is coloured yet");
        return false;
    }
    const std::filesystem::path folder =
        PicturesFolder(world().Get<engine::SaveStore>().file().parent_path());
    const std::string model(ToString(records.openModel()));
    const long long now = world().wallClock().NowUnixSeconds();
    const std::string gif = (folder / TimelapseFileName(model, now, ".gif")).string();
    const std::string png = (folder / TimelapseFileName(model, now, ".png")).string();

    job_ = std::make_unique<Job>();
    // The worker keeps this raw pointer, and options points at the job's cancel flag. Both stay
    // valid because job_ is reset only after a join.
    Job* job = job_.get();
    TimelapseOptions options;
    options.cancel = &job->cancel;
    // The worker owns copies of everything; the scene may change under it.
    job->thread =
        std::thread([job, t = std::move(*templ), palette = PipelinePalette(source->dataAsset),
                     order = std::move(order), gif, png, options] {
            // Must come before the atomic store to finished, which makes result and error visible
            // to a thread that reads it as true.
            job->result = ExportTimelapse(t, palette, order, gif, png, options, &job->error,
                                          [job](float share) { job->progress = share; });
            job->finished = true;
        });
    if (engine::GameObject* p = world().Resolve(panel)) p->SetActive(true);
    engine::Log().info("share: filming {} into {}", model, gif);
    return true;
}

void TimelapseShare::Update() {
    if (!job_) return;
    const float share = job_->progress;
    if (engine::GameObject* f = world().Resolve(fill))
        if (auto* img = f->GetComponent<engine::Image>()) img->SetFillAmount(share);
    // The percentage is cut, not rounded: a share of 0.426 reads 42%.
    if (engine::GameObject* l = world().Resolve(label))
        if (auto* text = l->GetComponent<engine::Text>())
            text->SetText("Making your GIF... " + std::to_string(int(share * 100.0f)) + "%");
    if (job_->finished) Finish();
}

// From Update the join returns almost at once, since setting finished is the worker's last step;
// from OnApplicationQuit it blocks until the film is done or has failed.
void TimelapseShare::Finish() {
    job_->thread.join();
    if (job_->result) {
        last_ = job_->result;
        Toast("Saved " + std::filesystem::path(last_->gifPath).filename().string() + " in " +
              std::filesystem::path(last_->gifPath).parent_path().string());
    } else {
        Toast("The GIF could not be saved: " + job_->error);
    }
    // Comes after the toast, which still reads error from the job. It also ends busy(), so the
    // next click can start a film.
    job_.reset();
    if (engine::GameObject* p = world().Resolve(panel)) p->SetActive(false);
}

void TimelapseShare::OnApplicationQuit() {
    if (job_) Finish();
}

void TimelapseShare::OnDestroy() {
    if (!job_) return;
    // Set before the join, which would otherwise wait for the whole film to render.
    job_->cancel = true;
    job_->thread.join();
    job_.reset();
}

TimelapseShare& AddShareButton(engine::World& world, engine::Transform* parent) {
    using namespace uikit;
    // The component sits on this holder, apart from the progress panel, which is switched off
    // between films.
    engine::GameObject& holder = Box(world, parent, "Share");
    auto& share = holder.AddComponent<TimelapseShare>();
    engine::Handle<TimelapseShare> self(&share);
    TextButton(world, parent, "BtnShare", "Share", colors::kOrange, {0.5f, 0}, {0, 270}, {400, 130},
               [self] {
                   if (auto* s = self.Get()) s->OnClickShare();
               });
    engine::GameObject& panel =
        Placed(world, parent, "ShareProgress", {0.5f, 0}, {0, 440}, {860, 150});
    AddImage(panel, "Panel", colors::kWhite).raycastTarget = false;
    engine::GameObject& track =
        Placed(world, &panel.transform(), "Track", {0.5f, 0}, {0, 24}, {780, 36});
    AddImage(track, "Panel", colors::kShade).raycastTarget = false;
    engine::GameObject& bar = Filling(world, &track.transform(), "Fill");
    auto& fillImage = AddImage(bar, "Panel", colors::kGreen);
    fillImage.raycastTarget = false;
    fillImage.SetType(engine::Image::Type::Filled);
    fillImage.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage.SetFillAmount(0);
    engine::GameObject& text =
        Placed(world, &panel.transform(), "Text", {0.5f, 1}, {0, -14}, {800, 70});
    AddText(text, "Making your GIF...", 48, colors::kInk, engine::TextAnchor::MiddleCenter, true);
    panel.SetActive(false);
    share.panel = panel.id();
    share.fill = bar.id();
    share.label = text.id();
    return share;
}

}  // namespace game
