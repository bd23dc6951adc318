#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/IGameRequest.h"
#include "net/PacketReader.h"
#include "net/RequestPipeline.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"

// A fixture for request handlers whose events and shown popups go into one journal, in the order
// they happened.
class JournalTest : public ::testing::Test {
 protected:
  // The answer as the pipeline hands it over; what the UI showed follows the events in the journal.
  void Answer(IGameRequest& request, const PacketReader& ack) {
    RequestPipeline::OnAck(request, ack);
    Note(std::nullopt);
  }

  // A line of the journal, after what the UI showed since the last one, so the order shows.
  void Note(std::optional<std::string> line) {
    for (const auto& shown : ui.shown) journal.push_back(shown);
    ui.shown.clear();
    if (line) journal.push_back(std::move(*line));
  }

  SessionWorld world;
  RecordingGameUi ui;
  std::vector<std::string> journal;
  EventSubscriptions events;
};
