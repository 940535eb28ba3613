/*
 * Drives audio sources through a runtime with a device that records requests instead of sounding
 * them. A call on a source leaves two traces: commands at the device and entries in the audio
 * system's journal, which tests query from a mark taken earlier. Whether a source still plays
 * follows from clip length, pitch and unscaled time, so tests advance the clock to see sounds end.
 * The clip tests at the end need neither runtime nor device and look at the samples themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/media/audio_source.hpp"
#include "media_fixture.hpp"

namespace fw::test {
namespace {

using Kind = NullAudioBackend::Kind;

class AudioTest : public MediaTest {
 protected:
  AudioTest() {
    horn = &media.assets.add(std::make_unique<AudioClip>("horn", 0.5));
    SynthRecipe click;
    click.wave = Waveform::Square;
    click.startHz = click.endHz = 880.0f;
    click.seconds = 0.1;
    tap = &media.assets.add(AudioClip::synthesise("tap", click));
  }
  // A scene with one object "Speaker" carrying a source of horn.
  void loadSpeaker(bool playOnAwake = false, bool loop = false) {
    load([&](Scene& s) {
      auto& source = s.createRoot("Speaker").addComponent<AudioSource>();
      // The clip and flags are set while the scene is being built, so that a source which plays on
      // waking already has them.
      source.clip.reset(horn);
      source.playOnAwake = playOnAwake;
      source.loop = loop;
    });
    source = runtime.activeScene()->find("Speaker")->getComponent<AudioSource>();
    // Drops the requests made while loading, so tests count from an empty log. The journal is not
    // cleared: a play on waking can still be counted there.
    device().clear();
  }

  AudioClip* horn = nullptr;
  AudioClip* tap = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayReachesTheDeviceAndTheJournal) {
  loadSpeaker();
  source->setVolume(0.6f);
  // A mark is a point in the journal, and only plays after it count. It has to be taken before the
  // action under test.
  const auto mark = media.audio.mark();
  EXPECT_FALSE(media.audio.playedSince(*source, mark));

  source->play();

  ASSERT_EQ(device().commands().size(), 1u);
  const auto& c = device().commands()[0];
  EXPECT_EQ(c.kind, Kind::Play);
  EXPECT_EQ(c.source, source);
  EXPECT_EQ(c.clip, "horn");
  EXPECT_FLOAT_EQ(c.volume, 0.6f);
  EXPECT_TRUE(media.audio.playedSince(*source, mark));
  const SoundPlay& p = media.audio.plays().back();
  EXPECT_EQ(p.sourceObject, "Speaker");
  EXPECT_EQ(p.clip, "horn");
  EXPECT_FALSE(p.oneShot);
  EXPECT_DOUBLE_EQ(p.realtime, runtime.time().realtimeSinceStartup());

  // A later mark does not see the earlier play.
  EXPECT_FALSE(media.audio.playedSince(*source, media.audio.mark()));
}

TEST_F(AudioTest, OneShotScalesTheSourceVolumeAndKeepsTheListenerVolumeApart) {
  loadSpeaker();
  media.audio.setListenerVolume(0.5f);
  source->setVolume(0.8f);
  const auto mark = media.audio.mark();

  source->playOneShot(tap, 0.5f);

  ASSERT_FALSE(device().commands().empty());
  const auto& c = device().commands().back();
  EXPECT_EQ(c.kind, Kind::OneShot);
  EXPECT_EQ(c.clip, "tap");
  // 0.8 of the source times 0.5 of the call. The listener's 0.5 is recorded in its own field and
  // not multiplied in, which would give 0.2.
  EXPECT_FLOAT_EQ(c.volume, 0.4f);
  const SoundPlay& p = media.audio.plays().back();
  EXPECT_TRUE(p.oneShot);
  EXPECT_FLOAT_EQ(p.volume, 0.4f);
  EXPECT_FLOAT_EQ(p.listenerVolume, 0.5f);
  EXPECT_EQ(media.audio.playCountSince(*source, mark), 1u);
  // The one-shot leaves the main clip alone.
  EXPECT_EQ(source->clip.get(), horn);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndForwardedOnlyWhenItChanges) {
  media.audio.setListenerVolume(0.3f);
  media.audio.setListenerVolume(0.3f);  // a script sets it every frame
  media.audio.setListenerVolume(7.0f);
  media.audio.setListenerVolume(-1.0f);

  EXPECT_FLOAT_EQ(media.audio.listenerVolume(), 0.0f);
  std::vector<float> sent;
  // The log may hold other kinds of request, so only the listener volumes are picked out. The
  // repeated 0.3 appears once, 7 arrives as 1 and -1 as 0.
  for (const auto& c : device().commands()) {
    if (c.kind == Kind::ListenerVolume) sent.push_back(c.volume);
  }
  EXPECT_EQ(sent, (std::vector<float>{0.3f, 1.0f, 0.0f}));
}

TEST_F(AudioTest, SourceVolumeIsClampedAndReachesOnlyASoundThatPlays) {
  loadSpeaker();
  source->setVolume(2.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->setVolume(0.2f);
  EXPECT_TRUE(device().commands().empty()) << "nothing plays, so nothing to tell the device";

  // A volume set before playing travels with the play request; one set during it needs a request
  // of its own. That makes two commands in all.
  source->play();
  source->setVolume(0.7f);
  ASSERT_EQ(device().commands().size(), 2u);
  EXPECT_EQ(device().commands()[1].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(device().commands()[1].volume, 0.7f);
}

TEST_F(AudioTest, PitchIsClampedAndALoopFollowsItsPitchAndVolumeWhileItPlays) {
  loadSpeaker(false, true);
  source->setPitch(9.0f);
  EXPECT_FLOAT_EQ(source->pitch(), AudioSource::kMaxPitch);
  source->setPitch(0.0f);
  EXPECT_FLOAT_EQ(source->pitch(), AudioSource::kMinPitch);
  // A pitch that is not a number falls back to 1 instead of to either limit.
  source->setPitch(std::nanf(""));
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  source->setPitch(1.5f);
  EXPECT_TRUE(device().commands().empty()) << "nothing plays, so nothing to tell the device";

  // The pitch of 1.5 set beforehand goes out with the play request. Each later change sends one
  // command, in the order the calls were made, and the loop is not started again.
  source->play();
  advance(2.0);  // well into the loop
  source->setPitch(2.0f);
  source->setVolume(0.4f);
  const auto& c = device().commands();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].kind, Kind::Play);
  EXPECT_FLOAT_EQ(c[0].pitch, 1.5f);
  EXPECT_TRUE(c[0].loop);
  EXPECT_EQ(c[1].kind, Kind::Pitch);
  EXPECT_FLOAT_EQ(c[1].pitch, 2.0f);
  EXPECT_EQ(c[1].source, source);
  EXPECT_EQ(c[2].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(c[2].volume, 0.4f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, APitchedClipIsDoneSoonerAndAChangeMidwayPlaysTheRestAtTheNewSpeed) {
  loadSpeaker();  // half a second of horn
  source->setPitch(2.0f);
  source->play();
  advance(0.2);
  EXPECT_TRUE(source->isPlaying());
  advance(0.1);
  EXPECT_FALSE(source->isPlaying()) << "twice as fast: a quarter of a second";

  source->setPitch(1.0f);
  source->play();
  // At pitch 1 this uses 0.25 s of the 0.5 s clip. The other 0.25 s at half speed lasts 0.5 s, so
  // the sound is still there after 0.45 s and gone after 0.55 s.
  advance(0.25);
  source->setPitch(0.5f);  // the other half of the clip now takes half a second
  advance(0.45);
  EXPECT_TRUE(source->isPlaying());
  advance(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AOneShotKeepsThePitchItStartedWith) {
  loadSpeaker();
  source->setPitch(0.5f);
  source->playOneShot(tap);  // a tenth of a second, at half speed
  ASSERT_EQ(device().commands().size(), 1u);
  EXPECT_EQ(device().commands()[0].kind, Kind::OneShot);
  EXPECT_FLOAT_EQ(device().commands()[0].pitch, 0.5f);
  source->setPitch(1.0f);
  EXPECT_EQ(device().commands().size(), 1u) << "no voice plays to take the new pitch";
  // The tap lasts 0.2 s at half speed, so it still sounds at 0.15 s and has ended by 0.25 s. Had
  // it taken the new pitch, it would have been over by 0.15 s.
  advance(0.15);
  EXPECT_TRUE(source->isPlaying());
  advance(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, TheHeadlessDeviceKeepsOnlyItsLatestRequests) {
  loadSpeaker(false, true);
  source->play();
  // An engine that changes pitch every frame for a long headless run.
  const std::size_t frames = NullAudioBackend::kLogSize * 2;
  // The pitch runs from 1 to just under 2 and differs from one step to the next. Twice the log's
  // size is sent, so the play request has long been pushed out.
  for (std::size_t i = 1; i <= frames; ++i) source->setPitch(1.0f + static_cast<float>(i % 1000) / 1000.0f);
  ASSERT_EQ(device().commands().size(), NullAudioBackend::kLogSize);
  EXPECT_EQ(device().commands().back().kind, Kind::Pitch);
  EXPECT_FLOAT_EQ(device().commands().back().pitch, source->pitch());
}

// With the time scale at 0 the 0.5 s clip still plays at 0.4 s and is over at 0.6 s, which shows
// that sounds do not run on game time.
TEST_F(AudioTest, PlayingLastsTheClipInUnscaledTime) {
  loadSpeaker();
  runtime.time().setTimeScale(0.0f);  // a paused game still hears its sounds end
  source->play();
  EXPECT_TRUE(source->isPlaying());
  advance(0.4);
  EXPECT_TRUE(source->isPlaying());
  advance(0.2);
  EXPECT_FALSE(source->isPlaying());
}

// By the last check 0.8 s have passed since the first play, longer than the clip, but only 0.4 s
// since the second. Both plays stay in the journal.
TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
  loadSpeaker();
  source->play();
  advance(0.4);
  source->play();
  advance(0.4);
  EXPECT_TRUE(source->isPlaying()) << "the second play runs its full 0.5 s";
  EXPECT_EQ(media.audio.playCountSince(*source, 0), 2u);
}

// Whether a sound loops is settled when it starts. Clearing the flag midway therefore changes
// nothing, and it takes stop to end the sound.
TEST_F(AudioTest, LoopPlaysUntilStopped) {
  loadSpeaker(false, true);
  source->play();
  advance(3.0);
  EXPECT_TRUE(source->isPlaying());
  source->loop = false;  // changing the flag later does not cut a looping sound short
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device().commands().back().kind, Kind::Stop);
}

TEST_F(AudioTest, OneShotCountsAsPlayingAndStopSilencesIt) {
  loadSpeaker();
  source->playOneShot(tap);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device().commands().back().kind, Kind::Stop);
}

TEST_F(AudioTest, AnInactiveOrDisabledSourceDoesNotPlay) {
  loadSpeaker();
  const auto mark = media.audio.mark();
  source->setEnabled(false);
  source->play();
  source->playOneShot(tap);
  // The component is enabled again before its object is put to sleep, so each of the two
  // conditions is tried alone.
  source->setEnabled(true);
  source->gameObject().setActive(false);
  source->play();

  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(media.audio.playedSince(*source, mark));
  EXPECT_TRUE(device().commands().empty());
}

TEST_F(AudioTest, NothingHappensWithoutAClip) {
  loadSpeaker();
  // Both ways to have no clip are tried: an empty one on the source and a null one passed to the
  // one-shot. Neither leaves a journal entry.
  source->clip.reset();
  source->play();
  source->playOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(media.audio.plays().empty());
}

// The stop must also reach the device, not just the source's own state, or a real voice would go
// on sounding.
TEST_F(AudioTest, DeactivatingAPlayingSourceStopsIt) {
  loadSpeaker();
  source->play();
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  ASSERT_FALSE(device().commands().empty());
  EXPECT_EQ(device().commands().back().kind, Kind::Stop);
  EXPECT_EQ(device().commands().back().source, source);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
  loadSpeaker(true);
  // Waking at load already counts as one play. Switching the object off and on wakes the source
  // again and adds the second.
  EXPECT_EQ(media.audio.playCountSince(*source, 0), 1u);
  source->gameObject().setActive(false);
  source->gameObject().setActive(true);
  EXPECT_EQ(media.audio.playCountSince(*source, 0), 2u);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, JournalForgetsTheOldestPlaysButMarksStillWork) {
  loadSpeaker();
  const auto before = media.audio.mark();
  // Ten more plays than the journal holds, followed by one more, so eleven have dropped out by the
  // time it is read. The count from the early mark is then the journal's size, fewer than were
  // really made, while the late mark still finds its single play.
  for (std::size_t i = 0; i < AudioSystem::kJournalSize + 10; ++i) source->playOneShot(tap);
  const auto mark = media.audio.mark();
  source->play();

  EXPECT_EQ(media.audio.plays().size(), AudioSystem::kJournalSize);
  EXPECT_EQ(media.audio.playCountSince(*source, mark), 1u);
  EXPECT_EQ(media.audio.playCountSince(*source, before), AudioSystem::kJournalSize);
  media.audio.clearPlays();
  EXPECT_FALSE(media.audio.playedSince(*source, before));
}

// Both sources share one clip, so a journal that told plays apart by clip name would fail here.
TEST_F(AudioTest, APlayOfAnotherSourceIsNotThisSourcesPlay) {
  load([&](Scene& s) {
    for (const char* name : {"A", "B"}) s.createRoot(name).addComponent<AudioSource>().clip.reset(horn);
  });
  auto* a = runtime.activeScene()->find("A")->getComponent<AudioSource>();
  auto* b = runtime.activeScene()->find("B")->getComponent<AudioSource>();
  const auto mark = media.audio.mark();
  a->play();
  EXPECT_TRUE(media.audio.playedSince(*a, mark));
  EXPECT_FALSE(media.audio.playedSince(*b, mark));
}

TEST(AudioClipTest, SynthesisedClipHasItsLengthAndStaysInRange) {
  SynthRecipe recipe;
  recipe.wave = Waveform::Sawtooth;
  recipe.startHz = 200.0f;
  recipe.endHz = 400.0f;
  recipe.seconds = 0.25;
  recipe.extraHz = {300.0f, 500.0f};
  recipe.gain = 1.0f;
  auto clip = AudioClip::synthesise("horn", recipe, 8000);
  // 0.25 s at 8000 samples a second makes 2000.
  EXPECT_EQ(clip->samples().size(), 2000u);
  EXPECT_DOUBLE_EQ(clip->duration(), 0.25);
  float peak = 0.0f;
  for (float s : clip->samples()) {
    // The main tone and two extra ones are mixed at full gain, and the sum must still lie between
    // -1 and 1.
    ASSERT_LE(std::abs(s), 1.0f);
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_GT(peak, 0.3f) << "the clip is not silent";
  EXPECT_NEAR(clip->samples().front(), 0.0f, 1e-6f) << "the attack starts from silence";
}

// The first two clips share the recipe's default seed and must match sample for sample, although
// their names differ. Only the seed changes for the third.
TEST(AudioClipTest, NoiseIsRepeatableBySeed) {
  SynthRecipe recipe;
  recipe.wave = Waveform::Noise;
  recipe.seconds = 0.05;
  auto a = AudioClip::synthesise("a", recipe);
  auto b = AudioClip::synthesise("b", recipe);
  recipe.seed = 2;
  auto c = AudioClip::synthesise("c", recipe);
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_NE(a->samples(), c->samples());
}

// A clip from a recipe knows its length at once and is worked out on the
// first ask, once, however many threads ask at the same time.
TEST(AudioClipTest, ARecipeIsWorkedOutOnceOnItsFirstUse) {
  std::atomic<int> made = 0;
  // 300 samples at 100 a second promise 3 s, which the clip can answer before the maker has run.
  // The maker gives 250, so index 249 is the last made sample and 250 the first of the silence.
  AudioClip clip("late", 300, 100, [&made] {
    ++made;
    return std::vector<float>(250, 0.5f);  // short of what it promised: padded with silence
  });
  EXPECT_DOUBLE_EQ(clip.duration(), 3.0);
  EXPECT_FALSE(clip.samplesMade());
  std::vector<std::thread> askers;
  for (int i = 0; i < 4; ++i) askers.emplace_back([&clip] { EXPECT_EQ(clip.samples().size(), 300u); });
  // All threads are joined before the counter is read, so none can still be asking.
  for (auto& t : askers) t.join();
  EXPECT_EQ(made.load(), 1);
  EXPECT_TRUE(clip.samplesMade());
  EXPECT_FLOAT_EQ(clip.samples()[249], 0.5f);
  EXPECT_FLOAT_EQ(clip.samples()[250], 0.0f);

  SynthRecipe recipe;
  recipe.seconds = 0.25;
  const auto synthesised = AudioClip::synthesise("tone", recipe, 8000);
  EXPECT_DOUBLE_EQ(synthesised->duration(), 0.25);
  EXPECT_FALSE(synthesised->samplesMade()) << "nothing asked for its samples yet";
}

}  // namespace
}  // namespace fw::test
