/*
 * Checks how a World runs its systems, with two small systems that leave traces instead of doing
 * real work. Spawner reports into a Journal owned by the test and queues one Health entity per run
 * through its command buffer, so the counts it writes show when earlier buffers were played back.
 * Failing records a command and then throws, which drives the error path, either to a handler set
 * on the World or to the game log. Tests add systems, call Update and compare the journal, the
 * reports or the captured lines.
 */
#include "platform/ecs/System.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/core/Log.h"

namespace {

using ecs::Entity;
using ecs::UpdateGroup;
using ecs::With;
using ecs::World;
using namespace ecs_test;

using Journal = std::vector<std::string>;

// Writes its name and how many Health entities it sees, then makes one more through its buffer.
class Spawner : public ecs::System {
 public:
  Spawner(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

 protected:
  void OnCreate(World& world) override {
    _healthy = world.CreateQuery(With<Health>{});
    _journal.push_back(_name + " created");
  }
  void OnUpdate(World&) override {
    _journal.push_back(_name + " sees " + std::to_string(_healthy.Count()));
    // The handle from CreateEntity is used at once in the same buffer. The entity joins the query
    // at playback, after this OnUpdate, so a system does not count its own newcomer.
    Commands().Add(Commands().CreateEntity(), Health{});
  }
  void OnDestroy(World&) override { _journal.push_back(_name + " destroyed"); }

 private:
  Journal& _journal;
  std::string _name;
  ecs::Query _healthy;
};

class Failing : public ecs::System {
 protected:
  void OnUpdate(World&) override {
    Commands().CreateEntity();  // recorded before the failure: still played back
    throw std::runtime_error("stage failed");
  }
};

// Ended in the reverse of the running order.
TEST(Systems, NormalGroupThenLateGroupEachPlayedBackBeforeTheNext) {
  // The journal must outlive the World, because the "destroyed" lines are written while the World
  // is torn down at the end of the inner block.
  Journal journal;
  {
    World world;
    world.AddSystem<Spawner>(UpdateGroup::Late, journal, "battle");
    world.AddSystem<Spawner>(UpdateGroup::Normal, journal, "cards");
    world.AddSystem<Spawner>(UpdateGroup::Normal, journal, "destroy");
    world.Update();
    world.Update();
  }
  // Creation follows the order of adding, running follows the group. Three systems add one entity
  // each per Update, so the first pass reads 0, 1, 2 and the second 3, 4, 5.
  EXPECT_EQ(journal, (Journal{"battle created", "cards created", "destroy created",
                              "cards sees 0", "destroy sees 1", "battle sees 2",
                              "cards sees 3", "destroy sees 4", "battle sees 5",
                              "battle destroyed", "destroy destroyed", "cards destroyed"}));
}

TEST(Systems, DisabledSystemsAreSkipped) {
  Journal journal;
  World world;
  auto& cards = world.AddSystem<Spawner>(UpdateGroup::Normal, journal, "cards");
  world.AddSystem<Spawner>(UpdateGroup::Late, journal, "battle");
  cards.SetEnabled(false);
  world.Update();
  cards.SetEnabled(true);
  world.Update(UpdateGroup::Normal);
  // Battle runs alone in the first Update and adds one entity. The second call names the Normal
  // group, so cards sees 1 and battle does not run again.
  EXPECT_EQ(journal, (Journal{"cards created", "battle created", "battle sees 0", "cards sees 1"}));
  EXPECT_EQ(world.GetSystem<Spawner>(), &cards);
  EXPECT_EQ(world.GetSystem<Failing>(), nullptr);
}

TEST(Systems, AFailureIsReportedAndTheNextSystemStillRuns) {
  Journal journal;
  World world;
  std::vector<std::string> reports;
  world.SetErrorHandler([&](ecs::System& system, std::exception_ptr error) {
    try {
      // An exception_ptr cannot be read directly; rethrowing it here gives access to the message.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reports.push_back(std::string(system.Name()) + ": " + e.what());
    }
  });
  world.AddSystem<Failing>(UpdateGroup::Normal);
  world.AddSystem<Spawner>(UpdateGroup::Normal, journal, "after");
  world.Update();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Failing"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("stage failed"), std::string::npos);
  // Failing's entity has no Health, so the query still counts 0, yet it is one of the two entities
  // counted below.
  EXPECT_EQ(journal.back(), "after sees 0");
  EXPECT_EQ(world.EntityCount(), 2u);
}

TEST(Systems, WithoutAHandlerFailuresGoToTheGameLog) {
  std::vector<std::string> lines;
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  {
    World world;
    world.AddSystem<Failing>(UpdateGroup::Late);
    EXPECT_NO_THROW(world.Update());
  }
  // The capture writes to a local vector, so it has to be removed before the test returns.
  eng::Log::SetCapture({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("stage failed"), std::string::npos) << lines[0];
}

}  // namespace
