#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/RequestPipeline.h"
#include "net/Session.h"
#include "net/support/Acks.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/sdk/RecordingAnalytics.h"

namespace net_test {

// A fresh request of the class handles the answer as the pipeline would.
template <class Request>
void Deliver(const PacketReader& answer) {
  Request request{typename Request::Request()};
  RequestPipeline::OnAck(request, answer);
}
template <class Request>
void Answer(const typename Request::Response& response) {
  Deliver<Request>(OkAck(response));
}

}  // namespace net_test

// A bound player's session with recorded analytics and UI, whose watched game events are written
// into `journal` in the order they were raised: "name", or "name text" where the event describes
// its payload.
class PlayerEventsTest : public ::testing::Test {
 protected:
  template <class Event, class Describe>
  void Watch(Event& event, Describe describe) {
    events.Add(event.Subscribe([this, name = event.Name(), describe](const auto& payload) {
      const std::string text = describe(payload);
      journal.push_back(text.empty() ? name : name + " " + text);
    }));
  }
  void Watch(PlainEvent& event) {
    events.Add(event.Subscribe([this, name = event.Name()] { journal.push_back(name); }));
  }

  Session& session() { return world.session(); }

  SessionWorld world;
  RecordingGameUi ui;
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> installAnalytics{analytics};
  std::vector<std::string> journal;
  EventSubscriptions events;
};
