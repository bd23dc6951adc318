/*
 * Follows balance data through its life in the manager: a load takes the downloaded file or falls
 * back to the built-in copy, an update is checked, stored and then applied. File work runs on
 * worker threads and results arrive on a later frame, so tests start a task, attach callbacks, and
 * then join the workers and step one frame. Loaded events and task callbacks go into one ordered
 * list, which makes their sequence testable. Further tests cover a slow load overtaken by an
 * update, a manager destroyed too early, and the registered data asset.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/balance/BuiltInText.h"
#include "foundation/balance/TempDataFolder.h"
#include "foundation/balance/BalanceDataSettings.h"
#include "foundation/events/EventBus.h"
#include "platform/core/FileIO.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

namespace fs = std::filesystem;

// Just a version and nothing else: the number alone tells which source the manager ended up with.
std::shared_ptr<const BalanceData> BuiltIn(int version) {
  auto data = std::make_shared<BalanceData>();
  data->version = version;
  return data;
}

// The built-in document under another version, with a change: updates must pass the check.
std::string Document(int version, const std::function<void(nlohmann::json&)>& change = nullptr) {
  // Parsed once and then copied for each call, so a change made for one document does not reach
  // the next. Equal arguments give equal text, which lets tests compare the stored file with a
  // fresh Document(20).
  static const nlohmann::json builtIn = nlohmann::json::parse(BuiltInBalanceText());
  nlohmann::json document = builtIn;
  document["version"] = version;
  // Runs after the version is set, so a change could override that too.
  if (change) change(document);
  return document.dump();
}

// What a task reported, in order.
struct Outcome {
  std::vector<std::string> events;
  bool succeeded = false;
  std::string error;

  // The callbacks keep a pointer to this Outcome, so it has to stay alive and in place until the
  // task has finished. Attaching after the task was started is early enough, because results wait
  // for a later frame.
  void Attach(BalanceDataManager::Task& task) {
    task.OnSuccess([this] {
      succeeded = true;
      events.push_back("success");
    }).OnError([this](const std::exception& e) {
      error = e.what();
      events.push_back("error");
    });
  }
};

class BalanceDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadWorker::Initialize();
    // Writes to the fixture's own outcome. A local Outcome in a test therefore never contains
    // "loaded", just what its task reported.
    _loadedEvents = EventBus::Instance().balanceDataLoaded.AddListener([this] { outcome.events.push_back("loaded"); });
  }
  void TearDown() override {
    // Workers are joined first, so none is still using the data folder when it goes away. The
    // event bus outlives the test, and a listener left on it would point to a destroyed fixture.
    eng::WorkerThread::JoinAll();
    EventBus::Instance().balanceDataLoaded.RemoveListener(_loadedEvents);
  }

  // Lets every worker finish, then runs the frame that applies their results.
  void Settle() {
    eng::WorkerThread::JoinAll();
    harness.Step();
  }

  fs::path DataFile() const { return BalanceDataSettings::DataPath(); }
  void WriteDataFile(const std::string& text) { eng::FileIO::WriteText(DataFile(), text); }
  // The placeholder tells a missing file from an empty one, which reads as "".
  std::string DataFileText() const { return eng::FileIO::ReadText(DataFile()).value_or("<none>"); }

  TempDataFolder folder;
  eng::EngineHarness harness;
  BalanceDataManager manager{BuiltIn(7)};
  Outcome outcome;

 private:
  ListenerId _loadedEvents{};
};

TEST_F(BalanceDataManagerTest, StartsEmptyAndUnloaded) {
  EXPECT_FALSE(manager.IsLoaded());
  EXPECT_EQ(manager.Version(), 0);
  EXPECT_EQ(manager.GetCard(1), CardData::Null);
}

TEST_F(BalanceDataManagerTest, FirstStartWithoutDownloadedFileUsesTheBuiltInCopy) {
  outcome.Attach(*manager.Load());
  EXPECT_FALSE(manager.IsLoaded()) << "the result is applied on a later frame";
  Settle();
  EXPECT_TRUE(manager.IsLoaded());
  EXPECT_EQ(manager.Version(), 7);
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"loaded", "success"}));
}

TEST_F(BalanceDataManagerTest, UnusableDownloadedFileFallsBackToTheBuiltInCopyWithoutError) {
  // In order: an empty file, a cut-off document, a list where an object belongs, a version of the
  // wrong kind, and two cards of the same type.
  for (const char* text : {"", "{\"version\": ", "[1, 2]", R"({"version": "eight"})", R"({"cards": [{"type": 1}, {"type": 1}]})"}) {
    SCOPED_TRACE(text);
    WriteDataFile(text);
    Outcome load;
    load.Attach(*manager.Load());
    Settle();
    EXPECT_TRUE(load.succeeded);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(manager.Version(), 7);
    EXPECT_EQ(DataFileText(), text) << "a load never writes";
  }
}

TEST_F(BalanceDataManagerTest, ValidDownloadedFileIsUsed) {
  WriteDataFile(Document(12));
  outcome.Attach(*manager.Load());
  Settle();
  EXPECT_TRUE(manager.IsLoaded());
  EXPECT_EQ(manager.Version(), 12);
}

TEST_F(BalanceDataManagerTest, ValidUpdateIsStoredRaisesTheEventThenSucceeds) {
  outcome.Attach(*manager.Load());
  Settle();
  // Drops the entries of the first load, so the list below holds just what the update caused.
  outcome.events.clear();

  outcome.Attach(*manager.StartUpdate(Document(20)));
  EXPECT_EQ(manager.Version(), 7) << "the old data answers until the new is applied";
  Settle();
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"loaded", "success"}));
  EXPECT_EQ(manager.Version(), 20);
  EXPECT_TRUE(manager.IsLoaded());
  EXPECT_EQ(DataFileText(), Document(20));

  Outcome reload;
  reload.Attach(*manager.Load());
  Settle();
  EXPECT_EQ(manager.Version(), 20) << "the next start loads the stored update";
}

// One that does not parse, and one that parses but that the battle could not play.
TEST_F(BalanceDataManagerTest, RefusedUpdateReportsItsErrorAndKeepsDataAndFile) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"version": 13, "cards": {)", "not valid JSON"},
      {Document(13, [](nlohmann::json& document) { document["common"]["tickPerSecond"] = 0; }),
       "the balance data is inconsistent: common.tickPerSecond"},
  };
  // Version 12 differs from the built-in 7, so falling back to the built-in copy after a refusal
  // would be noticed too.
  WriteDataFile(Document(12));
  Outcome load;
  load.Attach(*manager.Load());
  Settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Outcome update;
    update.Attach(*manager.StartUpdate(c.text));
    Settle();
    EXPECT_EQ(update.events, (std::vector<std::string>{"error"}));
    EXPECT_NE(update.error.find(c.error), std::string::npos) << update.error;
    EXPECT_EQ(manager.Version(), 12);
    EXPECT_TRUE(manager.IsLoaded());
    // Written only once accepted: the good download survives and the next start still uses it.
    EXPECT_EQ(DataFileText(), Document(12));
  }
}

// A document the rules accept may still name what this client cannot play.
TEST_F(BalanceDataManagerTest, AnUpdateTheClientCheckFaultsIsRefusedAndOthersPass) {
  std::vector<int> checked;
  // Set for the class, not for one manager. The check is seen once for each update and refuses 13
  // by returning a problem; an empty list means acceptance.
  BalanceDataManager::SetClientCheck([&checked](const BalanceData& document) {
    checked.push_back(document.version);
    return document.version == 13 ? std::vector<std::string>{"Stranger (999): no entry"} : std::vector<std::string>{};
  });
  WriteDataFile(Document(12));
  Outcome refused;
  refused.Attach(*manager.StartUpdate(Document(13)));
  Settle();
  Outcome accepted;
  accepted.Attach(*manager.StartUpdate(Document(14)));
  Settle();
  // The check refers to the local list checked, so it has to be removed before this test ends.
  BalanceDataManager::SetClientCheck(nullptr);

  EXPECT_EQ(checked, (std::vector<int>{13, 14}));
  EXPECT_EQ(refused.error, "the balance data is inconsistent: Stranger (999): no entry");
  EXPECT_TRUE(accepted.succeeded);
  EXPECT_EQ(manager.Version(), 14);
  EXPECT_EQ(DataFileText(), Document(14));
}

TEST_F(BalanceDataManagerTest, UpdateWithAMemberOfTheWrongKindNamesIt) {
  outcome.Attach(*manager.StartUpdate(R"({"version": 3, "common": {"tickPerSecond": "fast"}})"));
  Settle();
  EXPECT_NE(outcome.error.find("common.tickPerSecond"), std::string::npos) << outcome.error;
  EXPECT_EQ(DataFileText(), "<none>");
}

TEST_F(BalanceDataManagerTest, TaskWithoutCallbacksCompletesQuietly) {
  // The returned tasks are dropped at once, and the failing update has nobody to report to. The
  // load has to be applied all the same.
  manager.Load();
  manager.StartUpdate("broken");
  Settle();
  EXPECT_EQ(manager.Version(), 7);
}

TEST_F(BalanceDataManagerTest, ResultOfAManagerThatIsGoneIsDropped) {
  auto shortLived = std::make_unique<BalanceDataManager>(BuiltIn(3));
  outcome.Attach(*shortLived->Load());
  // Destroyed after the load has started but before a frame could apply it. Neither the callback
  // nor the loaded event may follow.
  shortLived.reset();
  Settle();
  EXPECT_TRUE(outcome.events.empty());
}

// A load whose file read is held back until the test lets it go: its result then arrives after
// a newer update's result was applied.
TEST_F(BalanceDataManagerTest, SlowLoadNeverUndoesANewerUpdate) {
  // A named pipe in place of the file makes the load's read wait until the writing end is closed,
  // so the test decides when the load finishes.
  ASSERT_EQ(::mkfifo(DataFile().c_str(), 0600), 0);
  Outcome slowLoad;
  slowLoad.Attach(*manager.Load());
  // Closing the writer lets the load go on, also when an assertion ends the test early.
  struct Writer {
    // -1 marks a descriptor that failed to open or was closed already, and the destructor leaves
    // it alone.
    int fd;
    ~Writer() {
      if (fd >= 0) ::close(fd);
    }
  } writer{::open(DataFile().c_str(), O_WRONLY)};  // waits for the load's reader
  ASSERT_GE(writer.fd, 0);

  Outcome update;
  update.Attach(*manager.StartUpdate(Document(30)));
  // Joining the workers here would hang, since the load is still blocked on the pipe. Frames are
  // stepped one by one instead, with a limit so that a lost update fails the test and does not
  // stall it.
  for (int frame = 0; frame < 2000 && !update.succeeded; ++frame) {
    harness.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(update.succeeded);
  EXPECT_EQ(manager.Version(), 30);

  // A document the manager would accept on its own, so what keeps version 5 out is its late
  // arrival and not its content.
  const std::string old = Document(5);
  ASSERT_EQ(::write(writer.fd, old.data(), old.size()), static_cast<ssize_t>(old.size()));
  ::close(std::exchange(writer.fd, -1));
  Settle();
  EXPECT_TRUE(slowLoad.succeeded) << "the newer data is in place";
  EXPECT_EQ(manager.Version(), 30);
  EXPECT_EQ(DataFileText(), Document(30));
}

TEST_F(BalanceDataManagerTest, LoadStartedAfterAnUpdateWins) {
  Outcome update, load;
  update.Attach(*manager.StartUpdate(Document(40)));
  eng::WorkerThread::JoinAll();  // the update's file is written before the load reads
  load.Attach(*manager.Load());
  Settle();
  EXPECT_TRUE(update.succeeded && load.succeeded);
  EXPECT_EQ(manager.Version(), 40);
  EXPECT_TRUE(manager.IsLoaded());
}

}  // namespace

namespace {

TEST(BalanceDataManagerAssetTest, TheAssetHoldsTheBuiltInDocumentAndLoadsIt) {
  TempDataFolder folder;
  eng::EngineHarness harness;
  MainThreadWorker::Initialize();
  // Holds as long as nothing else in the same process has registered the asset before this test.
  EXPECT_EQ(BalanceDataManager::Instance(), nullptr) << "not registered yet";
  BalanceDataManager::RegisterDataAsset();
  BalanceDataManager* manager = BalanceDataManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(BalanceDataManager::Instance(), manager);
  // Readable before any load. The folder has no downloaded file, so the load has to end at this
  // same version.
  const int builtInVersion = manager->LocalBalanceData()->version;
  EXPECT_GE(builtInVersion, 1);

  bool loaded = false;
  manager->Load()->OnSuccess([&] { loaded = true; });
  eng::WorkerThread::JoinAll();
  harness.Step();
  EXPECT_TRUE(loaded && manager->IsLoaded());
  EXPECT_EQ(manager->Version(), builtInVersion);
  EXPECT_FALSE(manager->HeroCards().empty());
}

}  // namespace
