#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/AppScenes.h"
#include "app/ui/UIMessagePopup.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/gfx/placeholder/PlaceholderSprites.h"
#include "screens/modes/ModesWorld.h"
#include "screens/profile/ProfileScreens.h"
#include "screens/profile/UIEmoteSelectPopup.h"

// The mode popups' headless main scene with the player popups and presentation tables in it, over
// a balance document of two heroes, a spell and three emotes (1 and 3 basic), for the player "u1",
// with the placeholder pictures.
class ProfileWorld : public ModesWorld {
 protected:
  static constexpr int Knight = 101;
  static constexpr int Archer = 102;
  static constexpr int Fireball = 501;

  ProfileWorld() {
    world.balance->cards = SharedList<CardData>({Card(Knight, "Knight", CardCategory::Hero, 2),
                                                 Card(Archer, "Archer", CardCategory::Hero, 3),
                                                 Card(Fireball, "Fireball", CardCategory::Spell, 4)});
    world.balance->emotes = SharedList<EmoteData>({{1, true}, {2, false}, {3, true}});
    world.LoadBalance();
    PresentationTables::Register();
    eng::PlaceholderSprites::Register({});
    ProfileScreens::RegisterTemplates();
    UIEmoteSelectPopup::ResetLastSentTime();
    harness().Step();
  }

  static CardData Card(int type, std::string key, CardCategory category, int cost) {
    CardData card;
    card.type = type;
    card.key = std::move(key);
    card.category = category;
    card.tier = 1;
    card.cost = cost;
    return card;
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
  // Answers the one request sent since the last call, and forgets it.
  template <class Message>
  void AnswerLast(const Message& response) {
    ASSERT_EQ(sent.size(), 1u);
    auto request = sent.back();
    sent.clear();
    Answer(*request, response);
  }
  void RefuseLast(Protocol::ResponseCode code) {
    ASSERT_EQ(sent.size(), 1u);
    auto request = sent.back();
    sent.clear();
    Refuse(*request, code);
  }
  static bool Shown(const eng::GameObject* object) { return object != nullptr && object->ActiveSelf(); }
};
