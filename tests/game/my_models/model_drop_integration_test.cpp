// Player models in the running game: a .vox file dropped on the window is imported as the
// command line's import does, through the window's event translation and the input
// subsystem, and a bad file is told to the player while the game goes on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/image_store.h"
#include "game/gameplay/game_play_controller.h"
#include "game/my_models/my_models_folder.h"
#include "game/my_models/player_catalogue.h"
#include "game/services/services.h"
#include "tests/game/selection/screens_scene.h"
#if MARBLES_TEST_DESKTOP
#include "engine/platform/sdl/sdl_input_translator.h"
#endif

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The sample is read in place and never written; tests that need altered bytes work on a copy.
const fs::path kSample = fs::path(MARBLES_TEST_TREE_DIR) / "game/my_models/data/toadstool.vox";

// Keeps what the player is told.
class ToastAds : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    // Oldest first, so back() is the latest message the player was given.
    std::vector<std::string> toasts;
    void ShowMessage(std::string_view message) override { toasts.emplace_back(message); }
};

// An empty folder for the test's save, gone afterwards.
struct FreshDir {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path path = fs::temp_directory_path() / ("model_drop_test_" + std::to_string(::getpid()));
    FreshDir() {
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~FreshDir() { fs::remove_all(path); }
};

// Runs a whole scene over a temporary save folder. Tests drop files through Drop, then look at
// three results: the folder on disk through Models, the messages in ads, and the elements shown in
// the scene.
class ModelDropTest : public ::testing::Test {
protected:
    // Messages shown before this point do not reach the recorder.
    ModelDropTest() { Services::Of(scene->world).adsSlot().Install(&ads); }
    ScreensContent Content() {
        ScreensContent content;
        content.layout = {{TypeCatergory::Vehicle, {TypeModel::Car}}};
        // Taken as a local copy because the lambda is stored in the content and should not depend
        // on the fixture's this pointer.
        const fs::path folder = dir.path;
        content.extend = [folder](engine::World& world, GameSceneSource& source) {
            AddPlayerModels(source, folder, world.Get<engine::ImageStore>());
        };
        return content;
    }

    // The window's drop event, as the desktop platform hands it on.
    void Drop(const fs::path& file) {
        auto& input = scene->world.Get<engine::Input>();
#if MARBLES_TEST_DESKTOP
        // Zeroed first, so the fields not set below hold no stray values.
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        // SDL2 hands over the file name of a drop event as memory to be released with SDL_free, so
        // it has to come from SDL's allocator.
        e.drop.file = SDL_strdup(file.string().c_str());
        engine::SdlInputTranslator translator;
        std::vector<engine::InputEvent> events;
        // A failure here leaves only Drop, not the test that called it.
        ASSERT_TRUE(translator.Translate(e, engine::CanvasMapping{}, events));
        // The generic lambda picks the Feed overload that matches the event type held in the
        // variant.
        for (const engine::InputEvent& ev : events) std::visit([&](const auto& x) { input.Feed(x); }, ev);
#else
        input.Feed(engine::DropEvent{file.string()});
#endif
        // Callers check the folder and the messages straight after Drop, so the frames that
        // process the event are run here.
        scene->Frame();
        scene->Frame();
    }
    std::vector<std::string> Models() const {
        std::vector<std::string> names;
        // Reads the folder on disk, not the catalogue on screen, so the import and its display can
        // be checked apart.
        for (const MyModels::Entry& e : MyModels::List(save)) names.push_back(e.name);
        return names;
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        // Kept in a folder of its own, outside the one that holds the imported models.
        fs::path p = save / "drops" / name;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string SampleBytes() {
        std::ifstream in(kSample, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Declaration order matters: the scene is built from dir and save, and ads from the scene.
    // Destruction runs backwards, so the folder is deleted after the scene that keeps its save
    // there.
    FreshDir dir;
    const fs::path save = dir.path;
    std::unique_ptr<ScreensScene> scene = std::make_unique<ScreensScene>(Content(), save / "save.db");
    ToastAds ads{Services::Of(scene->world).nextFrame()};
};

const std::string kMyModels = ScreensScene::kCategories + "/My_Models";

TEST_F(ModelDropTest, ADroppedVoxFileBecomesAModelOfMyModels) {
    ASSERT_EQ(scene->Find(kMyModels), nullptr);  // no model yet: no category
    Drop(kSample);
    EXPECT_EQ(Models(), std::vector<std::string>{"toadstool"});
    ASSERT_FALSE(ads.toasts.empty());
    EXPECT_EQ(ads.toasts.back(), "Added toadstool to My Models");
    // The file is already imported here; the category is given up to a second to appear.
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kMyModels); }, 1.0));
    scene->Tap(kMyModels);
    const std::vector<std::string> entries = scene->ListEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "toadstool");
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/toadstool"));
}

TEST_F(ModelDropTest, TheSameFileDroppedAgainGetsANumberedName) {
    Drop(kSample);
    Drop(kSample);
    // The second import takes a new name and leaves the first model in place.
    EXPECT_EQ(Models(), (std::vector<std::string>{"toadstool", "toadstool_2"}));
    EXPECT_EQ(ads.toasts.back(), "Added toadstool_2 to My Models");
}

struct BadDrop {
    const char* file;
    std::string bytes;
    const char* toastStart;  // what the toast begins with
};

TEST_F(ModelDropTest, ABadFileIsToldInOneLineAndTheGameGoesOn) {
    const std::string sample = SampleBytes();
    // SampleBytes gives an empty string if the file cannot be opened, and the cut case would then
    // test nothing but an empty file.
    ASSERT_GT(sample.size(), 100u);
    // Half a sample still has its header, so the fault is found at MAIN, byte 8. The .png case
    // holds a valid model, so only its extension can be the reason for refusal. Where the expected
    // text ends in a colon, the reader's own wording is left open.
    const std::vector<BadDrop> cases = {
        {"cut.vox", sample.substr(0, sample.size() / 2), "Cannot import cut.vox: chunk MAIN at byte 8"},
        {"notes.vox", "just some text, not a model", "Cannot import notes.vox: "},
        {"picture.png", sample, "Cannot import picture.png: only .vox voxel models can be added"},
        {"empty.vox", "", "Cannot import empty.vox: "},
    };
    for (const BadDrop& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t told = ads.toasts.size();
        Drop(Write(c.file, c.bytes));
        // Exactly one new message per drop, neither silence nor a series.
        ASSERT_EQ(ads.toasts.size(), told + 1);
        const std::string& toast = ads.toasts.back();
        EXPECT_EQ(toast.rfind(c.toastStart, 0), 0u) << toast;
        EXPECT_EQ(toast.find('\n'), std::string::npos) << toast;
        // Demands a reason after the colon: for notes.vox the sum is 14 + 9 + 3 = 26, while the
        // bare prefix has 25 characters, so at least two more must follow.
        EXPECT_GT(toast.size(), std::string("Cannot import ").size() + std::string(c.file).size() + 3) << toast;
        EXPECT_TRUE(Models().empty());
        // A refused file must not leave a folder under its stem, such as "cut" for cut.vox.
        EXPECT_FALSE(fs::exists(MyModels::Root(save) / fs::path(c.file).stem()));
    }
    // Still playing: the catalogue takes taps and a good file goes in afterwards.
    scene->Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/Car"));
    Drop(kSample);
    EXPECT_EQ(Models(), std::vector<std::string>{"toadstool"});
}

TEST_F(ModelDropTest, AFileDroppedDuringPlayIsListedOnceTheCatalogueIsBack) {
    scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
    ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
    Drop(kSample);
    // The import reaches the disk during play, while the category stays out of the scene.
    EXPECT_EQ(Models(), std::vector<std::string>{"toadstool"});
    EXPECT_TRUE(scene->session().isIsPlay);  // the model being played is left alone
    EXPECT_EQ(scene->Find(kMyModels), nullptr);
}

// Holds a finger on the element for `seconds`, then lifts it.
void Hold(ScreensScene& scene, const std::string& path, double seconds) {
    auto& input = scene.world.Get<engine::Input>();
    // Taken once before the press, so Down and Up share the same point and the finger does not
    // drift.
    const glm::vec2 at = scene.ScreenCenter(path);
    input.Feed(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
    // Time has to pass between Down and Up, or the press would be no longer than a tap.
    scene.Run(seconds);
    input.Feed(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, at});
    scene.Frame();
    scene.Frame();
}

const std::string kPrompt = "Canvas/RemoveModel/Dialog";

TEST_F(ModelDropTest, ALongPressThenRemoveTakesTheModelAway) {
    Drop(kSample);
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kMyModels); }, 1.0));
    scene->Tap(kMyModels);
    Hold(*scene, ScreensScene::kList + "/toadstool", 1.0);
    ASSERT_TRUE(scene->Shown(kPrompt));
    EXPECT_FALSE(scene->session().isIsPlay);  // the long press opened nothing
    scene->Tap(kPrompt + "/Card/BtnRemove");
    // The folder is checked directly after the tap, while the screen gets another half second
    // before its checks below.
    EXPECT_TRUE(Models().empty());
    EXPECT_FALSE(fs::exists(MyModels::Root(save) / "toadstool"));
    EXPECT_EQ(ads.toasts.back(), "Removed toadstool from My Models");
    scene->Run(0.5);
    EXPECT_FALSE(scene->Shown(kPrompt));
    EXPECT_EQ(scene->Find(kMyModels), nullptr);  // its last model went, and so did the category
}

TEST_F(ModelDropTest, ALongPressThenKeepRemovesNothing) {
    Drop(kSample);
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kMyModels); }, 1.0));
    scene->Tap(kMyModels);
    Hold(*scene, ScreensScene::kList + "/toadstool", 1.0);
    ASSERT_TRUE(scene->Shown(kPrompt));
    // Same steps as the removal test up to this tap, so the choice of button alone decides the
    // outcome.
    scene->Tap(kPrompt + "/Card/BtnKeep");
    EXPECT_FALSE(scene->Shown(kPrompt));
    EXPECT_EQ(Models(), std::vector<std::string>{"toadstool"});
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/toadstool"));
}

}  // namespace
}  // namespace game::test
