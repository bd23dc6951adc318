/*
 * Gives card UI tests a headless stage: a null renderer, a UI system, one canvas and a pointer
 * driver, over a small set of card data. Construction fills the balance document, loads it, then
 * registers the presentation tables and starts recording played sounds. Tests build their session
 * cards with the static helpers and hang lists on the shared canvas. The event system and the
 * sound player are reached through static calls and outlive a test, so both are put back at
 * teardown.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/UISound.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"
#include "screens/cards/UICardList.h"

// A headless 1920 x 1080 UI over a balance document of five cards across the four tiers, whose
// tier-1 and tier-4 tables level a card twice (10 then 20 experience), and that hears UI sounds.
class CardWorld : public SessionWorld, public ::testing::Test {
 protected:
  static constexpr int Knight = 101;  // tier 1
  static constexpr int Archer = 201;  // tier 2
  static constexpr int Rogue = 202;   // tier 2
  static constexpr int Giant = 301;   // tier 3
  static constexpr int Dragon = 401;  // tier 4, unlocked from league tier 3

  CardWorld() : graphics(std::make_unique<eng::NullRenderer>(1920, 1080)) {
    eng::EventSystem::Current().Reset();
    balance->cards = SharedList<CardData>({Data(Knight, "Knight", 1), Data(Archer, "Archer", 2), Data(Rogue, "Rogue", 2),
                                           Data(Giant, "Giant", 3), Data(Dragon, "Dragon", 4, 3)});
    balance->t1CardLevels = SharedList<CardLevelUpData>({{10, 100}, {20, 200}});
    balance->t4CardLevels = SharedList<CardLevelUpData>({{10, 100}, {20, 200}});
    // Loading comes after the edits above; a test that changes the balance later calls this again
    // before it opens its UI.
    LoadBalance();
    PresentationTables::Register();
    UISound::SetPlayer([this](const std::string& key) { sounds.push_back(key); });
  }
  ~CardWorld() override {
    // The player callback captures this fixture, so it is dropped before the sound list it writes
    // to is destroyed.
    UISound::SetPlayer(nullptr);
    eng::EventSystem::Current().Reset();
  }

  static CardData Data(int type, std::string key, int tier, int unlockTier = 0) {
    CardData card;
    card.type = type;
    card.key = std::move(key);
    card.category = CardCategory::Hero;
    card.tier = tier;
    // Cost follows from tier, so Knight costs 2 and Dragon 5, which keeps average costs
    // predictable.
    card.cost = tier + 1;
    card.unlockTier = unlockTier;
    return card;
  }
  static Core::Card Owned(std::string id, int type, int level = 1, int exp = 0) {
    return Core::Card{std::move(id), "user", type, level, exp};
  }
  // A card with no id and no user at level 0 stands for one the player lacks; its type still says
  // which card it is.
  static Core::Card NotOwned(int type) { return Core::Card{{}, {}, type, 0, 0}; }

  // A list of the built-in tiles that wakes once its settings are in, as a template's would.
  UICardList& MakeList(UICardList::Selection selection, std::shared_ptr<UICardListEvent> selected = nullptr,
                       std::shared_ptr<UICardListEvent> deselected = nullptr) {
    eng::GameObject& object = eng::GameObject::Create("list", &canvas.GetTransform());
    object.SetActive(false);
    object.AddComponent<eng::RectTransform>().SetSizeDelta({1200.0f, 800.0f});
    auto& list = object.AddComponent<UICardList>();
    list.itemTemplate = UICardListItem::DefaultTemplate();
    list.selection = selection;
    list.onSelected = std::move(selected);
    list.onDeselected = std::move(deselected);
    object.SetActive(true);
    return list;
  }

  static bool Shown(const eng::Handle<eng::GameObject>& object) { return object.Get() != nullptr && object->ActiveSelf(); }
  template <class T>
  static bool Shown(const eng::Handle<T>& part) {
    return part.Get() != nullptr && part->GetGameObject().ActiveSelf();
  }

  // Members are built in declaration order, so the renderer and UI system exist before the canvas
  // is created, and go away after the pointer driver.
  eng::Graphics graphics;
  eng::UISystem ui;
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("canvas");
  eng::PointerDriver pointer;
  std::vector<std::string> sounds;
};
