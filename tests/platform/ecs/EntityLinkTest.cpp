/*
 * Checks that a link owns an entity: making one creates the entity, and ending or resetting it
 * destroys the entity. The link must also cope when the entity or the whole world ends first.
 */
#include "platform/ecs/EntityLink.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestComponents.h"
#include "platform/ecs/World.h"

namespace {

using ecs::Entity;
using ecs::EntityLink;
using ecs::World;
using namespace ecs_test;

TEST(EntityLink, EntityLivesAsLongAsTheLink) {
  World world;
  Entity linked;
  {
    EntityLink link(world);
    linked = link.LinkedEntity();
    EXPECT_TRUE(link.IsLinked());
    EXPECT_EQ(link.LinkedWorld(), &world);
    world.Add(linked, Position{});
    // The move hands the entity over and leaves the source unlinked, so just one of the two
    // destroys it at the end of the scope.
    EntityLink moved = std::move(link);
    EXPECT_FALSE(link.IsLinked());
    EXPECT_EQ(moved.LinkedEntity(), linked);
  }
  EXPECT_FALSE(world.Exists(linked));

  EntityLink reset(world);
  Entity other = reset.LinkedEntity();
  reset.Reset();
  EXPECT_FALSE(world.Exists(other));
  EXPECT_EQ(reset.LinkedEntity(), Entity::Null);
}

TEST(EntityLink, EndsQuietlyWhenTheEntityOrTheWorldWentFirst) {
  auto world = std::make_unique<World>();
  EntityLink destroyedEntity(*world);
  world->DestroyEntity(destroyedEntity.LinkedEntity());
  EXPECT_FALSE(destroyedEntity.IsLinked());
  Entity reused = world->CreateEntity();  // same index: the link must not take it down
  destroyedEntity.Reset();
  EXPECT_TRUE(world->Exists(reused));

  EntityLink outlived(*world);
  world.reset();
  // The link must notice that its world is gone without reaching into it.
  EXPECT_FALSE(outlived.IsLinked());
  EXPECT_EQ(outlived.LinkedWorld(), nullptr);
}

// A scene object that holds its link and is held by its entity, as units are.
struct Unit {
  EntityLink link;
};

TEST(EntityLink, ObjectHeldByItsOwnEntityEndsWithTheWorld) {
  std::weak_ptr<Unit> alive;
  {
    World world;
    auto unit = std::make_shared<Unit>();
    unit->link = EntityLink(world);
    // World and unit now refer to each other. The local pointer goes first at the end of the
    // scope, so the world's teardown releases the unit, whose link then ends inside that teardown.
    world.AddManaged(unit->link.LinkedEntity(), unit);
    alive = unit;
  }
  EXPECT_TRUE(alive.expired());
}

}  // namespace
