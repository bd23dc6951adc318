// A lockstep battle whose peer is the fuzzer: the local client plays by its bot and gets its own
// step data echoed, while the other player's step data, its sender, numbering, fingerprint and
// commands are made up. Whatever the peer sends, the battle must neither throw nor fail, and a
// battle that goes on must keep running ticks.
//
// Input: a battle byte (bit 0: cooperative, else a duel), then per step of the exchange
//   flags byte: 1 the peer sends, 2 the own echo is withheld, 4 the step number is off by an i8,
//               8 a raw i32 tick, 16 a raw u32 random state (else the own), 32 a sender byte
//               (0 the local player, 1 the peer, 2 a stranger, 3 empty), 64 the peer's data
//               comes twice, 128 it comes before the echo;
//   command count byte (modulo 8), then per command a mode byte and the fields it asks for:
//               1 raw i32 player number (else the peer's), 2 raw i32 card type (else a byte that
//               picks a card of the document), 4 raw i32 level (else 1), 8 raw i32 stack (else 0),
//               16 raw i32 tick (else the current tick plus an i16), 32 raw i32 command id.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/harness/BattleHarness.h"

namespace {

constexpr int kMaxSteps = 16;
constexpr int kFrameMs = 50;

class PeerTransport final : public BattleTransport {
 public:
  void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess, ErrorCallback) override {
    sent.push_back(step);
    if (onSuccess) onSuccess();
  }
  void ReportAlive() override {}
  void SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback) override {
    if (onSuccess) onSuccess();
  }
  void ReportCorruptBattle(std::vector<std::string>) override {}

  std::vector<Core::BattleStepData> sent;
};

const std::vector<int>& CardTypes() {
  static const std::vector<int> types = [] {
    std::vector<int> all;
    for (const CardData& card : battle_harness::BuiltInBalance()->cards) all.push_back(card.type);
    return all;
  }();
  return types;
}

Core::BattleCommand MakeCommand(FuzzInput& input, int peerNo, int tick, int& nextId) {
  const std::uint8_t mode = input.Take<std::uint8_t>();
  Core::BattleCommand command;
  command.playerNo = (mode & 1) != 0 ? input.Take<std::int32_t>() : peerNo;
  command.type = (mode & 2) != 0 ? input.Take<std::int32_t>()
                                 : CardTypes()[input.Take<std::uint8_t>() % CardTypes().size()];
  command.level = (mode & 4) != 0 ? input.Take<std::int32_t>() : 1;
  command.stack = (mode & 8) != 0 ? input.Take<std::int32_t>() : 0;
  command.tick = (mode & 16) != 0 ? input.Take<std::int32_t>() : tick + input.Take<std::int16_t>();
  command.id = (mode & 32) != 0 ? input.Take<std::int32_t>() : nextId++;
  return command;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool coop = (input.Take<std::uint8_t>() & 1) != 0;
  const Core::BattleInfo info = battle_harness::MakeBattleInfo(coop ? "Coop" : "Dual", 11, false);
  const std::string peer = coop ? "mate" : "blue";

  auto transport = std::make_shared<PeerTransport>();
  battle_harness::ClientSetup setup;
  setup.userId = "red";
  setup.transport = transport;
  setup.hash = [](BattleContext&) { return std::uint64_t{0}; };
  battle_harness::HarnessClient client(std::move(setup));
  client.Start(info);
  client.OnBattleStarted();
  const int peerNo = client.GetBattle().GetPlayerNo(peer);

  int nextId = 1'000'000;
  for (int step = 1; step <= kMaxSteps && !input.Empty(); ++step) {
    // Runs to the boundary where the client sends this step; a stalled battle sends nothing.
    for (int frame = 0; frame < 400 && transport->sent.size() < static_cast<std::size_t>(step); ++frame) {
      if (client.IsDone()) break;
      client.Clock().Advance(kFrameMs);
      client.Frame(kFrameMs);
    }
    if (client.IsDone() || transport->sent.size() < static_cast<std::size_t>(step)) break;
    const Core::BattleStepData own = transport->sent[static_cast<std::size_t>(step) - 1];

    const std::uint8_t flags = input.Take<std::uint8_t>();
    Core::BattleStepData made = own;
    made.id = peer;
    if ((flags & 4) != 0) made.step += input.Take<std::int8_t>();
    if ((flags & 8) != 0) made.tick = input.Take<std::int32_t>();
    if ((flags & 16) != 0) made.randState = input.Take<std::uint32_t>();
    if ((flags & 32) != 0) {
      const char* senders[] = {"red", "blue", "stranger", ""};
      made.id = senders[input.Take<std::uint8_t>() % 4];
      if (made.id == "blue") made.id = peer;
    }
    std::vector<Core::BattleCommand> commands;
    const int count = input.Take<std::uint8_t>() % 8;
    for (int i = 0; i < count; ++i) commands.push_back(MakeCommand(input, peerNo, client.GetBattle().Tick(), nextId));
    made.cmds = SharedList<Core::BattleCommand>(std::move(commands));

    const bool echo = (flags & 2) == 0;
    const bool sends = (flags & 1) != 0;
    if (echo && (flags & 128) == 0) client.OnStepSynced(own);
    if (sends) client.OnStepSynced(made);
    if (sends && (flags & 64) != 0) client.OnStepSynced(made);
    if (echo && (flags & 128) != 0) client.OnStepSynced(own);
  }
  // Two more steps' time, for the last commands to be applied.
  for (int frame = 0; frame < 20 && !client.IsDone(); ++frame) {
    client.Clock().Advance(kFrameMs);
    client.Frame(kFrameMs);
  }
  if (client.HasFailed()) FuzzFault("the peer's data failed the battle: " + client.World().FailureReason());
  if (!client.Prompts().fatalErrors.empty()) FuzzFault("the peer's data brought a fatal error: " + client.Prompts().fatalErrors.front());
  return 0;
}
