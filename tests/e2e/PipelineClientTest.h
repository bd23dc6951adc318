#pragma once

#include <string>
#include <vector>

#include "e2e/support/ClientTest.h"
#include "net/GameClientRequests.h"
#include "net/PushDispatcher.h"
#include "net/Session.h"
#include "net/support/JournalRequest.h"
#include "net/support/RecordingGameUi.h"

namespace e2e {

// A client with its request pipeline and push dispatch against a game instance of its own; the
// screens are recorded, and the request events and the requests' own steps go into `journal`.
class PipelineClientTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    Session::RegisterDataAsset();
    PushDispatcher::Install(Client());
    requests = &GameClientRequests::Instance();
  }

  // Connected, with the login taken as done.
  void LoginAndWait() {
    ConnectAndWait();
    Client().SetConnectionState(ConnectionStates::Logined);
  }

  std::shared_ptr<JournalRequest> Request(EventType type, bool nonBlock = false) {
    JournalRequest::Options options;
    options.type = type;
    options.nonBlock = nonBlock;
    return JournalRequest::Make(journal, options);
  }

  // The type names the server received, in order.
  std::vector<std::string> Received() const {
    std::vector<std::string> names;
    for (const auto& entry : server->Entries("request")) names.push_back(entry["name"]);
    return names;
  }
  bool PumpUntilReceived(std::size_t count) {
    return PumpUntil([&] { return Received().size() >= count; });
  }

  RecordingGameUi gameUi;
  std::vector<std::string> journal;
  RequestEventJournal requestEvents{journal};
  GameClientRequests* requests = nullptr;
};

}  // namespace e2e
