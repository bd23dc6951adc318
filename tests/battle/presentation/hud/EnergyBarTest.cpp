/*
 * Tests the energy bar through a running battle: when it shows, how its gauge glides, how its
 * number punches and whose energy it follows. Each test writes player energy into the battle and
 * runs frames or seconds before reading the gauge and the label.
 */
#include <gtest/gtest.h>

#include "../hand/HandFixture.h"
#include "battle/presentation/hud/EnergyBar.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hand_test {
namespace {

class EnergyBarTest : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    bar = &EnergyBar::Create(*controls->GetTransform().Parent(), context.get());
    bar->Initialize();
    // Hidden first, so that starting the battle is what brings the bar up.
    bar->Hide();
    StartBattle("Practice", false);
  }
  float Fill() const { return bar->energyGauge->FillAmount(); }
  const std::string& Amount() const { return bar->amountText->GetText(); }

  EnergyBar* bar = nullptr;
};

TEST_F(EnergyBarTest, ShownForTheBattleViewOnly) {
  EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
  EXPECT_TRUE(bar->IsBound());
  EXPECT_EQ(bar->maxCostText->GetText(), "MAX: 10");
  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
  EXPECT_FALSE(bar->IsBound()) << "a hidden bar follows nothing";
}

TEST_F(EnergyBarTest, GaugeGlidesToEnergyOverTheMaximum) {
  GetBattle().SetPlayerEnergy(0, 5);
  Frames();
  EXPECT_EQ(Amount(), "5");
  EXPECT_GT(Fill(), 0.0f);
  // A few frames in, the gauge is still on its way to 5 / 10 = 0.5.
  EXPECT_LT(Fill(), 0.4f);
  Seconds(1.0);
  EXPECT_NEAR(Fill(), 0.5f, 0.01f);
}

TEST_F(EnergyBarTest, EveryChangePunchesTheAmountOnceAtATime) {
  eng::Transform& label = bar->amountText->GetTransform();
  Frames(3);
  EXPECT_FALSE(eng::Tweens::IsTweening(label)) << "binding is no change";
  GetBattle().SetPlayerEnergy(0, 1);
  EXPECT_TRUE(eng::Tweens::IsTweening(label));
  GetBattle().SetPlayerEnergy(0, 2);  // still punching: not restarted
  // Long enough for one punch; the label must be back at its own scale, with nothing left over
  // from the second change.
  Seconds(0.3);
  EXPECT_FALSE(eng::Tweens::IsTweening(label));
  EXPECT_NEAR(label.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(EnergyBarTest, FollowsTheControlledPlayerAtOnce) {
  GetBattle().SetPlayerEnergy(0, 2);
  GetBattle().SetPlayerEnergy(1, 8);
  // Lets the gauge settle on player 0 before control moves to player 1.
  Seconds(1.0);
  GetBattle().SetControlPlayerNo(1);
  Events().controlPlayerChanged.Raise(1);
  Frames();
  EXPECT_EQ(Amount(), "8");
  Seconds(1.0);
  EXPECT_NEAR(Fill(), 0.8f, 0.01f);
  GetBattle().SetPlayerEnergy(0, 9);
  Frames();
  EXPECT_EQ(Amount(), "8") << "the other player's energy is not followed";
}

}  // namespace
}  // namespace hand_test
