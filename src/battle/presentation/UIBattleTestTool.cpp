/*
 * Builds a small panel with one toggle per player, through which a tester picks the controlled
 * player. Create stores a handle to each toggle, and OnInitialize wires them by their place in
 * that list, which doubles as the player number, so the list has to be filled before it runs. View
 * changes show or hide the panel.
 */
#include "battle/presentation/UIBattleTestTool.h"

#include <string>

#include "app/views/ViewManager.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/widgets/UITapFeedback.h"
#include "battle/presentation/BattleZones.h"
#include "battle/presentation/hud/TopRowInset.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace {

constexpr int ToolPlayers = 2;

}  // namespace

UIBattleTestTool& UIBattleTestTool::Create(eng::Transform& parent) {
  // Under the left player's panel.
  constexpr eng::Vector2 size{220.0f, 200.0f};
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("UIBattleTestTool", parent, {}, size);
  ScreenZones::Pin(rect, ScreenZones::TopLeft, {BattleZones::Gap, -(BattleZones::Gap + BattleZones::PlayerPanel.y + BattleZones::Gap)}, size);
  rect.GetGameObject().AddComponent<TopRowInset>().kind = TopRowInset::Kind::LeftPiece;
  UIBattleTestTool& tool = rect.GetGameObject().AddComponent<UIBattleTestTool>();
  for (int i = 0; i < ToolPlayers; ++i) {
    const eng::Color colour = i == 0 ? Palette::RedTeam : Palette::BlueTeam;
    // Two rows of height 80 share the panel height of 200: player 0 is centred at y 50 and player
    // 1 at -50, which leaves 20 between them.
    eng::Image& back = eng::UIBuilder::CreateImage("Player" + std::to_string(i), rect.GetTransform(),
                                                   {0.0f, 50.0f - 100.0f * static_cast<float>(i)}, {200.0f, 80.0f},
                                                   eng::Color(colour.r * 0.4f, colour.g * 0.4f, colour.b * 0.4f, 1.0f));
    eng::Image& check = eng::UIBuilder::CreateImage("Check", back.GetTransform(), {}, {190.0f, 70.0f}, colour);
    // The check lies over the image that carries the toggle, so it must let taps through.
    check.SetRaycastTarget(false);
    eng::UIBuilder::CreateText("Label", back.GetTransform(), {}, {190.0f, 70.0f}, "P" + std::to_string(i), 36.0f);
    eng::Toggle& toggle = back.GetGameObject().AddComponent<eng::Toggle>();
    toggle.SetCheckGraphic(&check);
    UITapFeedback::Place(back.GetGameObject());
    tool.teamToggles.emplace_back(toggle);
  }
  return tool;
}

void UIBattleTestTool::OnInitialize() {
  _viewChanged = EventBus::Instance().viewChanged.Subscribe([this](const ViewChangeEventData& change) { OnViewChanged(change); });
  for (std::size_t i = 0; i < teamToggles.size(); ++i) {
    eng::Toggle* toggle = teamToggles[i].Get();
    if (!toggle) continue;
    const int playerNo = static_cast<int>(i);
    toggle->onValueChanged.AddListener([this, playerNo](bool on) {
      // Turning a toggle off also arrives here and is ignored, as is a change made outside the
      // battle screen.
      if (on && Initialized() && ViewManager::CurrentViewType() == ViewType::Battle) ChangeTeam(playerNo);
    });
  }
}

void UIBattleTestTool::OnCleanup() { _viewChanged.Reset(); }

void UIBattleTestTool::OnViewChanged(const ViewChangeEventData& change) {
  // The context is checked first, so the battle is asked for its type only while one is current.
  const bool test = BattleContext::HasCurrent() && Battle::Instance().Type() == BattleType::Test;
  if (change.next == ViewType::Battle && test) {
    Show();
  } else {
    Hide();
  }
}

void UIBattleTestTool::ChangeTeam(int playerNo) {
  // The battle changes before the event goes out, so a listener that asks it gets the new player.
  Battle::Instance().SetControlPlayerNo(playerNo);
  EventBus::Instance().controlPlayerChanged.Raise(playerNo);
}
