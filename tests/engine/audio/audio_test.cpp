/*
 * Checks how the audio sources turn volume, mute, enabled state and clip names into calls on a
 * backend. The null backend makes no sound but remembers what it was asked to play, and the tests
 * read that back. The fixture creates a small content folder on disk, which matters only to tests
 * that call SetContentRoot. Some tests install a second backend and must then read from that one.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AudioTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The files hold one byte and are no real sounds; it is enough that they exist. secret.wav
    // lies outside Sounds for the path test.
    AudioTest() {
        root = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(root / "Sounds");
        for (const char* f : {"Sounds/click.wav", "Sounds/music.ogg", "secret.wav"}) std::ofstream(root / f) << "x";
        // The audio system owns the backend and this pointer borrows it. The cast is valid because
        // the object was created as that type on the same line.
        backend = static_cast<NullAudioBackend*>(&audio.SetBackend(std::make_unique<NullAudioBackend>()));
    }
    ~AudioTest() override { fs::remove_all(root); }

    World world;
    // Declared after `world`, since it refers to an object the world holds.
    Audio& audio = world.Get<Audio>();
    NullAudioBackend* backend = nullptr;
    fs::path root;
};

TEST_F(AudioTest, OneShotsOverlapAtTheSourceVolumeTimesTheScale) {
    audio.effects().SetVolume(0.5f);
    audio.effects().PlayOneShot("Sounds/click", 0.8f);
    audio.effects().PlayOneShot("Sounds/click");
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_EQ(backend->played()[0].source, "effects");
    EXPECT_EQ(backend->played()[0].clip, "Sounds/click");
    // 0.5 * 0.8 = 0.4; without a scale the source's own 0.5 is used.
    EXPECT_FLOAT_EQ(backend->played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(backend->played()[1].volume, 0.5f);
}

TEST_F(AudioTest, MutedOrDisabledEffectsPlayNothing) {
    struct Case {
        bool mute, enabled;
        size_t plays;
    };
    for (Case c : {Case{false, true, 1}, Case{true, true, 0}, Case{false, false, 0}, Case{true, false, 0}}) {
        // Cleared for each case, so the count covers a single call.
        backend->ClearPlayed();
        audio.effects().SetMute(c.mute);
        audio.effects().SetEnabled(c.enabled);
        audio.effects().PlayOneShot("Sounds/click");
        EXPECT_EQ(backend->played().size(), c.plays) << "mute " << c.mute << " enabled " << c.enabled;
    }
}

TEST_F(AudioTest, MusicPausesAndResumesWhereItWasAndFollowsVolumeAndMute) {
    AudioSource& m = audio.music();
    m.SetClip("Sounds/music");
    m.SetLoop(true);
    m.SetVolume(0.6f);
    m.Play();
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(backend->music(), "Sounds/music");
    EXPECT_TRUE(backend->played().back().loop);
    m.Pause();
    EXPECT_TRUE(m.isPaused());
    EXPECT_TRUE(backend->musicPaused());
    m.UnPause();
    EXPECT_TRUE(m.isPlaying());
    EXPECT_FALSE(backend->musicPaused());
    EXPECT_EQ(backend->played().size(), 1u);  // resumed, not restarted
    m.SetMute(true);
    EXPECT_FLOAT_EQ(backend->musicVolume(), 0.0f);
    m.SetMute(false);
    // Muting sent 0 to the backend but left the source's own volume alone, so 0.6 comes back
    // without being set again.
    EXPECT_FLOAT_EQ(backend->musicVolume(), 0.6f);
    m.SetEnabled(false);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(backend->music(), "");
}

TEST_F(AudioTest, ClipsAreFoundUnderTheContentFolderAndAMissingOneLogsOnce) {
    // With a root set, names without an extension are matched to files: click to a .wav, music to
    // an .ogg.
    audio.SetContentRoot(root.string());
    LogCapture log;
    audio.effects().PlayOneShot("Sounds/click");
    audio.music().SetClip("Sounds/music");
    audio.music().Play();
    audio.effects().PlayOneShot("Sounds/nothing");
    audio.effects().PlayOneShot("Sounds/nothing");
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_EQ(backend->played()[1].source, "music");
    // Asked for twice but logged once, so a missing sound used often does not flood the log.
    EXPECT_EQ(log.Count("Sounds/nothing"), 1u);
    EXPECT_TRUE(audio.Preload("Sounds/click"));
    EXPECT_FALSE(audio.Preload("Sounds/nothing"));
}

TEST_F(AudioTest, ClipPathsCannotLeaveTheContentFolder) {
    // The root is narrowed to Sounds, which puts secret.wav one level above it. The file does
    // exist, so silence here means the path was refused and not that nothing was found.
    audio.SetContentRoot((root / "Sounds").string());
    LogCapture log;
    std::vector<std::string> clips = {"../secret", "../secret.wav", (root / "secret.wav").string()};
    for (const std::string& clip : clips) {
        audio.effects().PlayOneShot(clip);
    }
    EXPECT_TRUE(backend->played().empty());
    // Three different names, so the once-per-clip rule still gives three lines.
    EXPECT_EQ(log.Count("no clip"), 3u);
}

// A backend that cannot decode anything, like a device that rejects the files.
class RejectingBackend : public NullAudioBackend {
public:
    // Fails at loading, so a clip that was found on disk still must not reach the list of plays.
    bool LoadEffect(const std::string&, const std::string&) override { return false; }
};

TEST_F(AudioTest, AClipTheDeviceRejectsLogsOnceAndIsSkipped) {
    audio.SetContentRoot(root.string());
    // The fixture's `backend` pointer still means the earlier backend, so the test reads from the
    // returned reference.
    auto& rejecting = static_cast<RejectingBackend&>(audio.SetBackend(std::make_unique<RejectingBackend>()));
    LogCapture log;
    audio.effects().PlayOneShot("Sounds/click");
    audio.effects().PlayOneShot("Sounds/click");
    EXPECT_TRUE(rejecting.played().empty());
    EXPECT_EQ(log.Count("cannot play clip"), 1u);
}

TEST_F(AudioTest, ANewBackendTakesOverTheMusicThatWasPlaying) {
    audio.music().SetClip("Sounds/music");
    audio.music().Play();
    auto& next = static_cast<NullAudioBackend&>(audio.SetBackend(std::make_unique<NullAudioBackend>()));
    // The new backend was never told to play by the test; the music reaches it through SetBackend.
    EXPECT_EQ(next.music(), "Sounds/music");
}

}  // namespace
}  // namespace engine
