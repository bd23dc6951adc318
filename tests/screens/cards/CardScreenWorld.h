#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CardWorld.h"
#include "app/ui/ShownToasts.h"
#include "app/ui/AppGameUi.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIOverlays.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameUi.h"
#include "net/RequestPipeline.h"
#include "net/support/Acks.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"
#include "screens/cards/CardScreens.h"
#include "screens/modes/ModeRequests.h"

// CardWorld with the overlays (popups, toasts), the card and deck templates, and a logged-in player
// who holds 500 gold, reached league tier 2, plays deck slot 0 {Knight, Archer} and also owns Rogue
// and Giant; the balance has three deck slots. Every request the screens send waits in `sent` for the test to answer.
class CardScreenWorld : public CardWorld {
 protected:
  CardScreenWorld() {
    balance->common.deckSize = 4;
    balance->common.maxDeck = 3;
    balance->common.maxPreferredCards = 2;
    LoadBalance();
    Login();
    GameUi::SetCurrent(&gameUi);
    UIOverlays::RegisterTemplates();
    CardScreens::RegisterTemplates();
    UIOverlays::Build();
    ModeRequests::watcher = [this](const std::shared_ptr<IGameRequest>& request) { sent.push_back(request); };
    harness.Step();
  }
  ~CardScreenWorld() override {
    ModeRequests::watcher = nullptr;
    GameUi::SetCurrent(nullptr);
  }

  void Login(int mainDeck = 0) {
    Protocol::LoginRes login;
    auto& data = *login.mutable_logindata();
    auto& user = *data.mutable_user();
    user.set_id("user");
    user.set_name("Player");
    user.set_gold(500);
    user.set_maindeck(mainDeck);
    user.set_highesttier(2);
    user.add_preferredcards(Archer);
    const struct {
      const char* id;
      int type;
      int level;
      int exp;
    } cards[] = {{"k", Knight, 1, 5}, {"a", Archer, 1, 0}, {"r", Rogue, 2, 0}, {"g", Giant, 1, 0}};
    for (const auto& c : cards) {
      auto& card = *data.add_cards();
      card.set_id(c.id);
      card.set_type(c.type);
      card.set_level(c.level);
      card.set_exp(c.exp);
    }
    auto& deck = *data.add_decks();
    deck.set_slot(0);
    deck.add_cards("k");
    deck.add_cards("a");
    data.mutable_totalrecord();
    data.mutable_dailyrecord();
    session().Bind(login);
  }

  // Changes the balance document's cards and puts it in use.
  void EditCards(const std::function<void(std::vector<CardData>&)>& edit) {
    std::vector<CardData> cards = balance->cards.Items();
    edit(cards);
    balance->cards = SharedList<CardData>(std::move(cards));
    LoadBalance();
  }

  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }
  static std::string NameOf(const IGameRequest& request) { return std::string(EventTypeExtensions::Name(request.Type())); }
  template <class Message>
  static Message MessageOf(const IGameRequest& request) {
    Message message;
    if (request.data) message.ParseFromArray(request.data->data(), static_cast<int>(request.data->size()));
    return message;
  }
  // The requests sent so far, by wire name.
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
  template <class Message>
  static void Answer(IGameRequest& request, const Message& response) {
    RequestPipeline::OnAck(request, net_test::OkAck(response));
  }
  static void Refuse(IGameRequest& request, Protocol::ResponseCode code) {
    RequestPipeline::OnAck(request, net_test::ErrorAck(static_cast<int>(code), ""));
  }

  // The toasts on screen, then those waiting.
  static std::deque<std::string> Toasts() {
    return ShownToasts();
  }
  template <class T>
  static T* Open() {
    return UIPopupManager::Require().Find<T>();
  }
  // The types of a list's items in display order.
  static std::vector<int> Types(const UICardList& list) {
    std::vector<int> types;
    for (const UICardListItem* item : list.Items()) types.push_back(item->Source().type);
    return types;
  }
  // Runs frames until the lazy fills are done.
  void Settle() { harness.StepSeconds(1.0); }

  AppGameUi gameUi;
  std::vector<std::shared_ptr<IGameRequest>> sent;
};
