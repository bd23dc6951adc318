/*
 * Checks the requests sent during a battle: their type, whether they block, their exact bytes and
 * how they take an answer. Expected messages are built by hand and serialized, then a single loop
 * runs all the builders against them. The requests are answered directly through Process, so no
 * connection is needed. A success is handled and changes nothing, while an error is passed on
 * unhandled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/GameClient.h"
#include "net/support/Acks.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;

// A refusal with no context.
PacketReader ErrorAck(Protocol::ResponseCode code) {
  // The acknowledgement carries two items, the code as a number and then its context as JSON text,
  // here an empty object.
  return PacketReader(sio::Packet(sio::PacketType::Ack, "", {static_cast<int>(code), std::string("{}")}));
}

// Takes its values in the order of the Core::BattleCommand initializers below, so the two lists
// can be compared number by number.
Protocol::BattleCommand Command(int playerNo, int id, int type, int level, int stack, int tick) {
  Protocol::BattleCommand command;
  command.set_playerno(playerNo);
  command.set_id(id);
  command.set_type(type);
  command.set_level(level);
  command.set_stack(stack);
  command.set_tick(tick);
  return command;
}

// A client that never connects: the builders' pushes are dropped, but the requests they return
// carry their messages and handle answers as usual.
class InBattleRequestsTest : public ::testing::Test {
 protected:
  SessionWorld world;
  RecordingGameUi ui;
};

TEST_F(InBattleRequestsTest, BuildersSendTheirMessagesInTheirModesUnderTheirWireNames) {
  Core::BattleStepData withCommands;
  withCommands.id = "u1";
  withCommands.step = 4;
  withCommands.tick = 240;
  withCommands.randState = 0x80000001u;  // the top bit set travels unsigned
  // Two commands that differ in all but the player number, so swapped fields or a changed order
  // would alter the bytes.
  withCommands.cmds = {Core::BattleCommand{1, 7, 101, 3, 0, 290}, Core::BattleCommand{1, 8, 205, 2, 3, 300}};
  // The step without commands must still send its id, step, tick and random state.
  Core::BattleStepData withoutCommands;
  withoutCommands.id = "u1";
  withoutCommands.step = 1;
  withoutCommands.tick = 60;
  withoutCommands.randState = 42;

  Protocol::SynchronizeBattleReq sync;
  sync.mutable_step()->set_id("u1");
  sync.mutable_step()->set_step(4);
  sync.mutable_step()->set_tick(240);
  sync.mutable_step()->set_randstate(0x80000001u);
  *sync.mutable_step()->add_cmds() = Command(1, 7, 101, 3, 0, 290);
  *sync.mutable_step()->add_cmds() = Command(1, 8, 205, 2, 3, 300);
  Protocol::SynchronizeBattleReq emptySync;
  emptySync.mutable_step()->set_id("u1");
  emptySync.mutable_step()->set_step(1);
  emptySync.mutable_step()->set_tick(60);
  emptySync.mutable_step()->set_randstate(42);
  Protocol::PauseBattleReq pause;
  pause.set_pause(true);
  Protocol::ReplaceBattleCardReq replace;
  replace.set_outcard(101);
  // Zero is the default and adds no bytes; it is set to mirror the call ReplaceBattleCard(101, 0).
  replace.set_incard(0);
  Protocol::EndBattleReq draw;
  // None has to be written out, whereas a Red victory with zeros elsewhere is expected as an empty
  // message, Red being the default value.
  draw.set_winteam(static_cast<int>(TeamType::None));
  draw.set_wave(4);
  draw.set_randstate(0xFFFFFFF0u);
  draw.set_playtime(181);
  draw.set_score(5200);
  Protocol::ReportCorruptBattleReq report;
  for (const char* line : {R"({"tick":0,"category":"started"})", "", R"({"tick":9,"category":"corrupted"})"}) {
    // The empty line in the middle must survive: entries of a repeated field are written even when
    // empty, so the report keeps three lines in their order.
    report.add_logs(line);
  }
  Protocol::GetRankListReq coopRanks;
  // Coop is written to the message. Dual is the default, so its case expects no bytes.
  coopRanks.set_type(Protocol::Coop);

  struct Case {
    const char* name;
    std::function<std::shared_ptr<IGameRequest>(GameClient&)> build;
    EventType type;
    // Whether the request goes out without blocking. Step data, keep-alive, pause, the desync
    // report and the rank lists do; starting, ending, leaving, switching and replacing a card
    // block.
    bool nonBlock;
    std::string message;
  };
  const Case cases[] = {
      {"start", [](GameClient& c) { return c.StartBattle(); }, EventType::StartBattleReq, false, ""},
      {"step data", [&](GameClient& c) { return c.SynchronizeBattle(withCommands); }, EventType::SynchronizeBattle,
       true, MessageCodec::Serialize(sync)},
      {"step data without commands", [&](GameClient& c) { return c.SynchronizeBattle(withoutCommands); },
       EventType::SynchronizeBattle, true, MessageCodec::Serialize(emptySync)},
      {"keep-alive", [](GameClient& c) { return c.ReportAlive(); }, EventType::ReportAlive, true, ""},
      {"pause", [](GameClient& c) { return c.PauseBattle(true); }, EventType::PauseBattle, true,
       MessageCodec::Serialize(pause)},
      {"resume", [](GameClient& c) { return c.PauseBattle(false); }, EventType::PauseBattle, true, ""},
      {"replace", [](GameClient& c) { return c.ReplaceBattleCard(101, 0); }, EventType::ReplaceBattleCard, false,
       MessageCodec::Serialize(replace)},
      {"Red victory", [](GameClient& c) { return c.EndBattle(static_cast<int>(TeamType::Red), 0, 0, 0, 0); },
       EventType::EndBattleReq, false, ""},
      {"draw", [](GameClient& c) { return c.EndBattle(static_cast<int>(TeamType::None), 4, 0xFFFFFFF0u, 181, 5200); },
       EventType::EndBattleReq, false, MessageCodec::Serialize(draw)},
      {"give up", [](GameClient& c) { return c.LeaveBattle(); }, EventType::LeaveBattleReq, false, ""},
      {"single", [](GameClient& c) { return c.SwitchToSingleBattle(); }, EventType::SwitchToSingleBattle, false, ""},
      {"desync report",
       [](GameClient& c) {
         return c.ReportCorruptBattle({R"({"tick":0,"category":"started"})", "", R"({"tick":9,"category":"corrupted"})"});
       },
       EventType::ReportCorruptBattle, true, MessageCodec::Serialize(report)},
      {"Dual ranks", [](GameClient& c) { return c.GetRankList(Protocol::Dual); }, EventType::GetRankListReq, true, ""},
      {"Coop ranks", [](GameClient& c) { return c.GetRankList(Protocol::Coop); }, EventType::GetRankListReq, true,
       MessageCodec::Serialize(coopRanks)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<IGameRequest> request = c.build(GameClient::Instance());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_EQ(request->IsNonBlock(), c.nonBlock);
    // Requests without content still hold a payload, an empty one, so this is asserted before the
    // bytes are read.
    ASSERT_TRUE(request->data.has_value());
    EXPECT_EQ(std::string(request->data->begin(), request->data->end()), c.message);

    // Success changes nothing and counts as handled; errors go on to the common handling.
    EXPECT_TRUE(request->Process(OkAck()));
    // False tells the caller that the error is still to be dealt with. Process itself shows
    // nothing, so the recorded popups stay empty after both answers.
    EXPECT_FALSE(request->Process(ErrorAck(Protocol::BattleTokenNotFound)));
    EXPECT_TRUE(ui.shown.empty());
  }
}

}  // namespace
