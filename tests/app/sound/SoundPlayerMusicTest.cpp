/*
 * Drives the player's music with view changes and battle events and checks the track, its
 * position, volume and pitch in simulated time. A view change looks up the next view's track: the
 * same clip plays on, a different one waits for the current clip to end, and a change into or out
 * of a battle switches at once. The end of a battle fades the music out, and the next view brings
 * it back. Each test calls Player() before raising anything, because only an initialised player
 * listens. Registered tracks last four seconds, which the waiting times below count on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/sound/SoundWorld.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/SceneManager.h"

namespace {

class SoundPlayerMusicTest : public ::testing::Test, public SoundWorld {
 protected:
  // Both views matter to the player: Battle on either side makes the switch immediate, while other
  // pairs let the current track finish.
  void ChangeView(ViewType prev, ViewType next) { EventBus::Instance().viewChanged.Raise({prev, next, 0.0f}); }
};

TEST_F(SoundPlayerMusicTest, OnePlayerLivesAcrossScenes) {
  // An empty scene, so loading it replaces the current one and adds nothing that could create a
  // second player.
  eng::SceneManager::Register("main", [] {});
  SoundPlayer& player = Player();
  eng::SceneManager::LoadScene("main");
  harness.Step();
  EXPECT_EQ(&SoundPlayer::Instance(), &player);
  EXPECT_TRUE(player.IsInitialized());
}

TEST_F(SoundPlayerMusicTest, ViewsSharingATrackKeepItPlaying) {
  Player();
  ChangeView(ViewType::None, ViewType::Main);
  harness.StepSeconds(1.0);
  ASSERT_EQ(Track(), "main-theme");
  ChangeView(ViewType::Main, ViewType::Shop);
  harness.StepSeconds(1.0);
  EXPECT_EQ(TracksStarted(), std::vector<std::string>{"main-theme"});
  // One second in each view adds up to 2.0; a restart at the view change would read about 1.0.
  EXPECT_NEAR(output.MusicPosition(), 2.0, 0.05);
}

TEST_F(SoundPlayerMusicTest, AnotherViewsTrackWaitsForTheCurrentOneToEnd) {
  Player();
  ChangeView(ViewType::None, ViewType::Main);
  harness.StepSeconds(1.0);
  ChangeView(ViewType::Main, ViewType::Card);
  // 1.0 + 2.5 = 3.5 s into a track of 4 s, so the old one still plays.
  harness.StepSeconds(2.5);
  EXPECT_EQ(Track(), "main-theme");
  // At 4.1 s the first track has ended, and the next one is 0.1 s in.
  harness.StepSeconds(0.6);
  EXPECT_EQ(Track(), "card-theme");
  EXPECT_NEAR(output.MusicPosition(), 0.1, 0.05);

  // The title's music waits the same way.
  SoundPlayer::Instance().PlayMusic(eng::Resources::Load<eng::AudioClip>("login-theme"));
  // The card track is now only about 1.1 s in, so the requested one is still waiting.
  harness.StepSeconds(1.0);
  EXPECT_EQ(Track(), "card-theme");
}

// The title plays its music at once, while the sound worker may still be making it: the frame goes
// on, and the track starts in the first frame after the clip is made.
TEST_F(SoundPlayerMusicTest, AClipStillBeingMadeStartsOnceItIsMade) {
  eng::SynthRecipe recipe;
  recipe.name = "made-theme";
  recipe.length = 5.0f;
  recipe.layers.assign(2, eng::SynthLayer{});
  eng::SoundLibrary::RegisterOnDemand({recipe}, true);
  Player().PlayMusic(ClipRef("made-theme"));
  harness.Step();
  // Read after the step: if the clip is not made now, it was not made during that frame either,
  // and no track can have started. If it is made, the worker may have finished before or after the
  // player looked, so nothing is asserted.
  const bool madeBeforeTheFrame = eng::SoundLibrary::IsMade("made-theme");
  if (!madeBeforeTheFrame) {
    EXPECT_EQ(Track(), "");
  }
  // Sleeps a real millisecond each time, because the worker runs in real time and not in the
  // harness's. The limit makes a clip that is never made fail the test instead of hanging it.
  for (int frame = 0; frame < 10000 && !eng::SoundLibrary::IsMade("made-theme"); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    harness.Step();
  }
  // The clip may have been finished after the loop's last step, so the player gets one more frame
  // to start it.
  harness.Step();
  EXPECT_EQ(Track(), "made-theme");
  EXPECT_EQ(TracksStarted(), std::vector<std::string>{"made-theme"});
  // Waits for the worker threads before the fixture is torn down.
  eng::WorkerThread::JoinAll();
}

TEST_F(SoundPlayerMusicTest, EnteringOrLeavingABattleSwitchesAtOnceToTheBattleTypesTrack) {
  Player();
  ChangeView(ViewType::None, ViewType::Main);
  harness.StepSeconds(1.0);
  ChangeView(ViewType::Main, ViewType::Battle);
  // One frame is enough although the main track has about three seconds left.
  harness.Step();
  EXPECT_EQ(Track(), "coop-theme");  // the bound battle is cooperative
  harness.StepSeconds(1.0);
  ChangeView(ViewType::Battle, ViewType::Main);
  harness.Step();
  EXPECT_EQ(Track(), "main-theme");
  // The main track starts again from the beginning; it does not resume at the 1.0 s where the
  // battle cut it off.
  EXPECT_NEAR(output.MusicPosition(), 0.0, 0.05);
}

TEST_F(SoundPlayerMusicTest, AViewWithoutMusicFallsBackToTheMainViewsAndThenToNoChange) {
  Player();
  ChangeView(ViewType::None, ViewType::Card);
  harness.Step();
  ASSERT_EQ(Track(), "card-theme");
  ChangeView(ViewType::Card, ViewType::Rank);  // no music of its own
  // The fallback obeys the waiting rule too: these 4.0 s take the card track past its end.
  harness.StepSeconds(4.0);
  EXPECT_EQ(Track(), "main-theme");

  auto withoutMain = DefaultTable();
  // Only the row of the card view is left, so neither the rank view nor the main view has a track.
  withoutMain["musics"] = nlohmann::json::array({{{"type", 2}, {"clip", "card-theme"}}});
  SetTable(withoutMain);
  ChangeView(ViewType::Main, ViewType::Rank);
  // Longer than a whole track, so a change that was merely waiting would have shown up by now.
  harness.StepSeconds(5.0);
  EXPECT_EQ(TracksStarted(), (std::vector<std::string>{"card-theme", "main-theme"}));
}

TEST_F(SoundPlayerMusicTest, MutedMusicStillChangesTracksSilently) {
  SoundPlayer& player = Player();
  player.SetMuteMusic(true);
  ChangeView(ViewType::None, ViewType::Main);
  harness.StepSeconds(0.5);
  EXPECT_EQ(Track(), "main-theme");
  // Muting acts on the volume alone; the track is started and goes on, so unmuting restores full
  // volume at once without a new start.
  EXPECT_FLOAT_EQ(output.MusicVolume(), 0.0f);
  player.SetMuteMusic(false);
  EXPECT_FLOAT_EQ(output.MusicVolume(), 1.0f);
}

TEST_F(SoundPlayerMusicTest, MutingDuringAFadeStaysMuted) {
  SoundPlayer& player = Player();
  ChangeView(ViewType::None, ViewType::Main);
  harness.StepSeconds(1.0);
  EventBus::Instance().battleEnded.Raise(0);
  // The music is part-way through fading out when the next view arrives with a different track.
  harness.StepSeconds(0.1);
  ChangeView(ViewType::Battle, ViewType::Card);  // fades in over 0.2 s
  harness.Step();
  player.SetMuteMusic(true);
  // Well past the 0.2 s of the fade, whose end would have set full volume had it ignored the
  // switch.
  harness.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(output.MusicVolume(), 0.0f);
}

TEST_F(SoundPlayerMusicTest, AfterABattleTheMusicFadesOutAndTheNextTrackBackIn) {
  Player();
  ChangeView(ViewType::None, ViewType::Battle);
  harness.StepSeconds(1.0);
  EventBus::Instance().feverStarted.Raise();
  EXPECT_FLOAT_EQ(output.MusicPitch(), 1.2f);

  EventBus::Instance().battleEnded.Raise(0);
  // A quarter of a second in, the volume lies strictly between full and silent; by 0.55 s it has
  // reached zero.
  harness.StepSeconds(0.25);
  EXPECT_GT(output.MusicVolume(), 0.0f);
  EXPECT_LT(output.MusicVolume(), 1.0f);
  harness.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(output.MusicVolume(), 0.0f);

  // Another track: from the start, at normal pitch, faded back in over 0.2 s.
  ChangeView(ViewType::Battle, ViewType::Main);
  harness.StepSeconds(0.1);
  EXPECT_EQ(Track(), "main-theme");
  EXPECT_FLOAT_EQ(output.MusicPitch(), 1.0f);
  EXPECT_GT(output.MusicVolume(), 0.0f);
  EXPECT_LT(output.MusicVolume(), 1.0f);
  // 0.1 + 0.15 = 0.25 s, just past the fade of 0.2 s.
  harness.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(output.MusicVolume(), 1.0f);

  // The same track after a battle: back to full volume at once.
  ChangeView(ViewType::Main, ViewType::Battle);
  harness.Step();
  EventBus::Instance().battleEnded.Raise(0);
  harness.StepSeconds(0.6);
  // Gives the cooperative battle and the main view the same clip, so leaving the battle needs no
  // track change. The volume, faded to zero by then, must still come back.
  auto coopLikeMain = DefaultTable();
  coopLikeMain["battleMusics"] = nlohmann::json::array({{{"type", 2}, {"clip", "coop-theme"}}});
  coopLikeMain["musics"] = nlohmann::json::array({{{"type", 1}, {"clip", "coop-theme"}}});
  SetTable(coopLikeMain);
  ChangeView(ViewType::Battle, ViewType::Main);
  harness.Step();
  EXPECT_EQ(Track(), "coop-theme");
  EXPECT_FLOAT_EQ(output.MusicVolume(), 1.0f);
}

TEST_F(SoundPlayerMusicTest, TheSwitchesAreKeptOnTheDevice) {
  {
    SoundPlayer& player = Player();
    // A fresh install mutes nothing.
    EXPECT_FALSE(player.MuteMusic());
    EXPECT_FALSE(player.MuteFx());
    player.SetMuteFx(true);
    EXPECT_FLOAT_EQ(output.EffectVolume(static_cast<int>(Mixer::Ui)), 0.0f);
    EXPECT_FLOAT_EQ(output.EffectVolume(static_cast<int>(Mixer::Popup)), 0.0f);
  }
  // A second Prefs object on the same file sees what was stored there, not what the player holds
  // in memory.
  eng::Prefs stored(prefs.File());
  EXPECT_EQ(stored.GetInt(SoundPlayer::MuteFxKey), 1);
  // The fallback of -1 comes back, so changing one switch does not write the other.
  EXPECT_EQ(stored.GetInt(SoundPlayer::MuteMusicKey, -1), -1);

  // A later run reads them once, at its start.
  eng::Object::Destroy(SoundPlayer::Instance().GetGameObject());
  // The old player has to be gone before Player() is called, or that call would return it with its
  // old switches.
  harness.Step();
  // Both values differ from what the first player held, so the results below can only come from
  // reading the preferences.
  prefs.SetInt(SoundPlayer::MuteMusicKey, 1);
  prefs.SetInt(SoundPlayer::MuteFxKey, 0);
  SoundPlayer& next = Player();
  EXPECT_TRUE(next.MuteMusic());
  EXPECT_FALSE(next.MuteFx());
  EXPECT_FLOAT_EQ(output.MusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(output.EffectVolume(static_cast<int>(Mixer::Battle)), 1.0f);
}

}  // namespace
