#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/views/ViewManager.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleStateHash.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/Signal.h"
#include "battle/simulation/components/UseCardSignalData.h"
#include "e2e/support/AppSession.h"
#include "e2e/support/ClientTest.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "screens/results/UIBattleResultPopup.h"

extern char** environ;

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A player process reads what to do from this variable; without it the player test is skipped.
constexpr const char* PlayerVariable = "CARDLANE_E2E_BATTLE_PLAYER";
constexpr const char* PlayerTest = "TwoClientBattlePlayer.DISABLED_PlaysOneDualBattle";
constexpr const char* Key = AppSession::SigningKey;
// A player the server hears nothing from for this long is gone: the other goes on alone.
constexpr int PeerTimeoutMs = 5000;
// The scripted player tries a card this often.
constexpr int CardEveryTicks = 20;

// ---- one player: a process of its own ----

// One player's client in a process of its own, as the executable builds it: it signs up, names
// itself, asks for a Dual match and plays the battle to its result with a simple script (the first
// hand card it can pay for, every second). Its output file gets a line per tick ("tick N HASH": the
// state after the tick), then "end WINNER MYTEAM" and "result" once the result popup is shown.
class TwoClientBattlePlayer : public ::testing::Test {
 protected:
  using ms = std::chrono::milliseconds;

  void SetUp() override {
    const char* spec = std::getenv(PlayerVariable);
    if (!spec) GTEST_SKIP() << "run by TwoClientBattleTest";
    const auto player = nlohmann::json::parse(spec);
    name = player.at("name").get<std::string>();
    out.open(player.at("out").get<std::string>(), std::ios::app);
    ASSERT_TRUE(out) << "cannot write " << player.at("out");
    // Laid out, not drawn: the battle's state is what the test compares.
    app.emplace(player.at("port").get<int>(), player.at("folder").get<std::string>(), AppSession::Options::Configured());
    // One tick per frame, so that a battle takes as few frames as it can.
    app->Harness().SetFrameSeconds(1.0 / 16.0);
  }
  void TearDown() override { app.reset(); }

  bool PumpUntil(const std::function<bool()>& done, ms limit = ms(5000)) { return app->PumpUntil(done, limit); }

  void Write(const std::string& line) {
    out << line << '\n';
    out.flush();
  }

  // After every tick: its state's fingerprint, then the script's move.
  void AfterFrame() {
    if (!BattleContext::HasCurrent()) return;
    BattleContext& context = BattleContext::Current();
    const Battle& battle = context.GetBattle();
    if (battle.State() != BattleState::Playing || battle.Tick() == lastTick) return;
    lastTick = battle.Tick();
    Write("tick " + std::to_string(lastTick) + " " + std::to_string(BattleStateHash::Compute(context)));
    if (lastTick % CardEveryTicks == 0) PlayACard(context);
  }

  static void PlayACard(BattleContext& context) {
    ecs::World& world = context.EntityWorld();
    const int playerNo = context.GetBattle().ControlPlayerNo();
    const PlayerComponent player = ECSExtensions::FindPlayer(world, playerNo);
    if (player == PlayerComponent::Null || !world.HasBuffer<CurrentCardBufferElement>(player.entity)) return;
    for (const CurrentCardBufferElement& element : world.GetBuffer<CurrentCardBufferElement>(player.entity)) {
      if (context.Balance().GetCard(element.card.type).cost > player.energy) continue;
      Signal::Dispatch(world, UseCardSignalData{playerNo, element.card.id});
      return;
    }
  }

  std::string name;
  std::ofstream out;
  std::optional<AppSession> app;
  int lastTick = -1;
};

TEST_F(TwoClientBattlePlayer, DISABLED_PlaysOneDualBattle) {
  app->ReachMainView();
  GameClient::Instance().ChangeName(name);
  ASSERT_TRUE(PumpUntil([] { return !Session::Require().IsEmptyName(); })) << "the name was not taken";
  Write("user " + Session::Require().UserId());

  GameClient::Instance().StartMatchmaking(BattleType::Dual);
  ASSERT_TRUE(PumpUntil([] { return ViewManager::CurrentViewType() == ViewType::Battle; }, 60s)) << "no match";
  BattleContext& context = BattleContext::Current();
  std::optional<int> winner;
  const EventSubscription ended = context.Events().battleEnded.Subscribe([&](int team) { winner = team; });
  const eng::Subscription frames =
      app->Harness().GetEngine().AddFrameHook(eng::FrameStage::Layout, [this] { AfterFrame(); });
  ASSERT_TRUE(PumpUntil([&] { return context.GetBattle().State() == BattleState::Playing; }, 30s))
      << "the battle never started";
  ASSERT_TRUE(PumpUntil([&] { return winner.has_value(); }, 300s))
      << "the battle did not end; it reached tick " << context.GetBattle().Tick();
  Write("end " + std::to_string(*winner) + " " + std::to_string(static_cast<int>(context.GetBattle().MyTeam())));
  ASSERT_TRUE(PumpUntil([] { return eng::Object::FindObjectOfType<UIBattleResultPopup>() != nullptr; }, 30s))
      << "no result popup";
  Write("result");
}

// ---- the test: two player processes and the server between them ----

// What a player process wrote.
struct Played {
  std::string userId;
  std::map<int, std::string> hashes;  // tick -> fingerprint
  std::optional<int> winner;
  std::optional<int> team;
  bool result = false;
};

Played Read(const std::filesystem::path& file) {
  Played played;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "user") {
      words >> played.userId;
    } else if (kind == "tick") {
      int tick = 0;
      std::string hash;
      if (words >> tick >> hash) played.hashes[tick] = hash;
    } else if (kind == "end") {
      int winner = 0;
      int team = 0;
      if (words >> winner >> team) {
        played.winner = winner;
        played.team = team;
      }
    } else if (kind == "result") {
      played.result = true;
    }
  }
  return played;
}

// The player processes are this test program run again on the player test alone.
class PlayerProcess {
 public:
  PlayerProcess(const std::string& name, int port, const std::filesystem::path& folder)
      : _out(folder / (name + ".txt")), _log(folder / (name + ".log")) {
    const nlohmann::json spec{{"name", name}, {"port", port}, {"out", _out.string()}, {"folder", (folder / name).string()}};
    std::vector<std::string> env;
    for (char** variable = environ; *variable; ++variable) env.emplace_back(*variable);
    env.push_back(std::string(PlayerVariable) + "=" + spec.dump());
    std::vector<std::string> argv = {"/proc/self/exe", std::string("--gtest_filter=") + PlayerTest,
                                     "--gtest_also_run_disabled_tests"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> rawArgv;
    for (std::string& arg : argv) rawArgv.push_back(arg.data());
    rawArgv.push_back(nullptr);
    std::vector<char*> rawEnv;
    for (std::string& variable : env) rawEnv.push_back(variable.data());
    rawEnv.push_back(nullptr);
    const int failed = posix_spawn(&_pid, argv[0].c_str(), &actions, nullptr, rawArgv.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) _pid = -1;
  }
  ~PlayerProcess() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;

  bool Started() const { return _pid > 0; }
  // Waits for the process to end: its exit code, or -1 after the limit or for a killed one.
  int Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (_pid > 0) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  // Stops the process for good, as a crash or a closed app would.
  void Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
  }
  Played Output() const { return Read(_out); }
  std::string Log() const {
    std::ifstream in(_log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path _out;
  std::filesystem::path _log;
  pid_t _pid = -1;
};

class TwoClientBattleTest : public ClientTest {
 protected:
  // The two only meet each other; a silent player is gone after the time-out.
  nlohmann::json ServerOptions() const override {
    return {{"accounts", {{"key", Key}, {"battles", {{"botDelayMs", -1}, {"peerTimeoutMs", PeerTimeoutMs}}}}}};
  }

  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(folder);
    ann.emplace("Ann", server->Port(), folder);
    bee.emplace("Bee", server->Port(), folder);
    ASSERT_TRUE(ann->Started() && bee->Started()) << "cannot start the player processes";
  }
  void TearDown() override {
    if (HasFailure() && ann && bee) {
      std::cout << "---- Ann ----\n" << ann->Log() << "---- Bee ----\n" << bee->Log();
    }
    ann.reset();
    bee.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The one battle of the two, once the server made it.
  nlohmann::json Battle() const {
    const nlohmann::json battles = server->Battles();
    return battles.empty() ? nlohmann::json() : battles.back();
  }
  // Waits until the battle has gone through `steps` step data.
  bool ReachStep(int step) {
    return WaitUntil([&] {
      const nlohmann::json battle = Battle();
      return !battle.is_null() && battle.value("lastStep", 0) >= step;
    }, 120s);
  }
  // The socket of the user logged in on it.
  std::string SocketOf(const std::string& userId) const {
    for (const auto& client : server->Clients()) {
      if (client.value("userId", nlohmann::json()) == userId) return client.at("id").get<std::string>();
    }
    return {};
  }

  // Both computed the same fingerprint at every tick they both ran; the number of such ticks.
  static std::size_t ExpectSameTicks(const Played& a, const Played& b) {
    std::size_t shared = 0;
    for (const auto& [tick, hash] : a.hashes) {
      const auto other = b.hashes.find(tick);
      if (other == b.hashes.end()) continue;
      ++shared;
      if (other->second != hash) {
        ADD_FAILURE() << "the states differ at tick " << tick;
        return shared;
      }
    }
    return shared;
  }

  // Both played the whole battle in step and got its result; the server made one result of it.
  void ExpectOneBattleToItsEnd() {
    ASSERT_EQ(ann->Wait(300s), 0) << "Ann's player failed";
    ASSERT_EQ(bee->Wait(60s), 0) << "Bee's player failed";
    const Played a = ann->Output();
    const Played b = bee->Output();
    ASSERT_TRUE(a.winner && b.winner);
    EXPECT_EQ(a.hashes.size(), b.hashes.size());
    EXPECT_EQ(ExpectSameTicks(a, b), a.hashes.size());
    EXPECT_GT(a.hashes.size(), 100u);
    EXPECT_EQ(*a.winner, *b.winner) << "both saw the same end";
    EXPECT_NE(*a.team, *b.team);
    EXPECT_TRUE(a.result && b.result) << "both got their result";

    const nlohmann::json battle = Battle();
    EXPECT_FALSE(battle.at("single").get<bool>());
    EXPECT_TRUE(battle.at("alone").empty()) << "nobody went on alone";
    for (const std::string& userId : {a.userId, b.userId}) {
      EXPECT_GT(battle.at("commands").value(userId, 0), 0) << userId << " played cards";
    }
    const nlohmann::json& results = battle.at("result").at("players");
    ExpectLeaguePoints(results.at(a.userId), *a.winner == *a.team);
    ExpectLeaguePoints(results.at(b.userId), *b.winner == *b.team);
  }

  // A win gains points; a loss of a new player stays at none. A draw changes nothing.
  static void ExpectLeaguePoints(const nlohmann::json& result, bool won) {
    EXPECT_EQ(result.value("isWin", false), won);
    if (won) EXPECT_GT(result.value("newLp", 0), result.value("oldLp", 0));
    else EXPECT_EQ(result.value("newLp", 0), 0);
  }

  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("cardlane-two-clients-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::optional<PlayerProcess> ann;
  std::optional<PlayerProcess> bee;
};

TEST_F(TwoClientBattleTest, TwoPlayersMeetAndPlayADualBattleInStep) {
  ExpectOneBattleToItsEnd();
}

// A lost connection in the middle: the player's client reconnects, logs in again and rejoins the
// battle with the steps it missed, and the two stay in step to the end.
TEST_F(TwoClientBattleTest, APlayerWhoseConnectionDropsRejoinsTheBattle) {
  ASSERT_TRUE(ReachStep(30)) << "the battle did not get going";
  const std::string userId = bee->Output().userId;
  const int connects = server->Count("connect");
  ASSERT_EQ(server->DropSocket(SocketOf(userId), "destroy"), 1);
  ExpectOneBattleToItsEnd();
  EXPECT_GT(server->Count("connect"), connects) << "Bee came back";
}

// A player who stops for good: the other waits for the time-out, goes on alone against the bot that
// takes the missing player's place and gets the result.
TEST_F(TwoClientBattleTest, APlayerWhoStopsLeavesTheOtherToFinishAlone) {
  ASSERT_TRUE(ReachStep(30)) << "the battle did not get going";
  bee->Kill();
  ASSERT_EQ(ann->Wait(300s), 0) << "Ann's player failed";
  const Played a = ann->Output();
  const Played b = bee->Output();
  EXPECT_GT(ExpectSameTicks(a, b), 250u) << "in step until Bee stopped";
  EXPECT_GT(a.hashes.size(), b.hashes.size());
  EXPECT_TRUE(a.winner && a.result);

  const nlohmann::json battle = Battle();
  EXPECT_EQ(battle.at("alone"), nlohmann::json::array({a.userId}));
  const nlohmann::json& results = battle.at("result").at("players");
  EXPECT_EQ(results.at(a.userId).value("isWin", false), *a.winner == *a.team);
  EXPECT_FALSE(results.at(b.userId).value("isWin", false)) << "the one who stopped loses";
}

}  // namespace
}  // namespace e2e
