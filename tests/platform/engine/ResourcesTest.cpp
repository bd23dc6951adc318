/*
 * Checks how assets are found, made and kept by the resource and data asset registries. A test
 * registers factories or ready instances, loads by type and name, and counts factory runs to tell
 * a kept instance from a new one. The registries belong to the running engine, so each fixture
 * test starts from a fresh harness and registers what it needs. Asynchronous loads also need the
 * harness to step a frame before they complete.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/DataAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::DataAssets;
using eng::Resources;

struct Sprite {
  std::string key;
};
struct Clip {};
struct Table {
  int rows = 0;
};

class ResourcesTest : public testing::Test {
 protected:
  eng::EngineHarness harness;
};

TEST_F(ResourcesTest, LooksNamesUpByTypeExactNameThenLongestPrefix) {
  int made = 0;
  Resources::Register<Sprite>("Sprite/Logo", [&made] {
    ++made;
    return std::make_shared<Sprite>(Sprite{"logo"});
  });
  // This factory receives the full name, prefix included, as the "generic Sprite/Emote/Emote_001"
  // result shows.
  Resources::RegisterPrefix<Sprite>("Sprite/", [](std::string_view name) {
    return std::make_shared<Sprite>(Sprite{"generic " + std::string(name)});
  });
  // "Sprite/Card/" has 12 characters, so substr(12) leaves "Knight" of "Sprite/Card/Knight". Both
  // prefixes match that name and the longer one is used.
  Resources::RegisterPrefix<Sprite>("Sprite/Card/", [](std::string_view name) -> std::shared_ptr<Sprite> {
    if (name.ends_with("Unknown")) return nullptr;
    return std::make_shared<Sprite>(Sprite{"card " + std::string(name.substr(12))});
  });

  EXPECT_EQ(made, 0) << "made on first load";
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Logo")->key, "logo");
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Logo"), Resources::Load<Sprite>("Sprite/Logo"));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Card/Knight")->key, "card Knight");
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Card/Knight"), Resources::Load<Sprite>("Sprite/Card/Knight"));
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Emote/Emote_001")->key, "generic Sprite/Emote/Emote_001");
  // A null from the longest matching prefix is final: falling back to "Sprite/" would have given
  // "generic Sprite/Card/Unknown".
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Card/Unknown"), nullptr);
  EXPECT_EQ(Resources::Load<Clip>("Sprite/Logo"), nullptr) << "the type is part of the key";
  EXPECT_EQ(Resources::Load<Sprite>("../../etc/passwd"), nullptr);
}

TEST_F(ResourcesTest, AFailingFactoryReadsAsNone) {
  Resources::Register<Clip>("Sound/Broken", []() -> std::shared_ptr<Clip> { throw std::runtime_error("bad wave"); });
  EXPECT_EQ(Resources::Load<Clip>("Sound/Broken"), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteAtTheEndOfTheFrame) {
  Resources::Register<Sprite>("Sprite/Logo", std::make_shared<Sprite>(Sprite{"logo"}));
  // Even a ready instance is not delivered before the frame ends, so callers can't rely on Asset()
  // straight after the call.
  auto found = Resources::LoadAsync<Sprite>("Sprite/Logo");
  auto missing = Resources::LoadAsync<Sprite>("Sprite/None");
  EXPECT_FALSE(found->IsDone());
  harness.Step();
  EXPECT_TRUE(found->IsDone());
  EXPECT_EQ(found->Asset()->key, "logo");
  EXPECT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Asset(), nullptr);
}

TEST_F(ResourcesTest, TemplatesAreResourcesByName) {
  // The instance takes its name from the part after the last slash, while lookup uses the whole
  // path.
  eng::Template::Register("Popup/UIMessagePopup", [](eng::GameObject& root) { root.SetTag("Popup"); });
  auto original = Resources::Load<eng::Template>("Popup/UIMessagePopup");
  ASSERT_NE(original, nullptr);
  eng::GameObject& popup = eng::Object::Instantiate(*original);
  EXPECT_EQ(popup.Name(), "UIMessagePopup");
  EXPECT_TRUE(popup.CompareTag("Popup"));
  EXPECT_EQ(Resources::Load<eng::Template>("Popup/UINothing"), nullptr);
}

TEST_F(ResourcesTest, DataAssetsCountNoneOneOrSeveral) {
  const std::uint64_t before = DataAssets::Generation<Table>();
  EXPECT_EQ(DataAssets::Count<Table>(), 0u);
  int made = 0;
  DataAssets::Register<Table>([&made] {
    ++made;
    return std::make_shared<Table>(Table{3});
  });
  EXPECT_NE(DataAssets::Generation<Table>(), before);
  ASSERT_EQ(DataAssets::Count<Table>(), 1u);
  EXPECT_EQ(DataAssets::LoadAll<Table>()[0], DataAssets::LoadAll<Table>()[0]) << "one instance, kept";
  EXPECT_EQ(made, 1);

  DataAssets::Register<Table>([] { return std::make_shared<Table>(Table{4}); });
  DataAssets::Register<Table>([]() -> std::shared_ptr<Table> { throw std::runtime_error("corrupt"); });
  // Three providers are registered: two give a table and one throws, and the exception doesn't
  // reach the caller.
  EXPECT_EQ(DataAssets::Count<Table>(), 2u) << "a failing provider counts as none";

  // Unloading drops the instances but keeps the providers, so the next count builds them again.
  // The generation changes too, which lets a holder of old results notice.
  const std::uint64_t loaded = DataAssets::Generation<Table>();
  DataAssets::Unload<Table>();
  EXPECT_NE(DataAssets::Generation<Table>(), loaded);
  EXPECT_EQ(DataAssets::Count<Table>(), 2u);
  EXPECT_EQ(made, 2) << "made again after an unload";
}

// Uses no fixture, because it needs a stretch with no engine between two harnesses. A generation
// remembered from the first engine must not match one from the second.
TEST(DataAssetGeneration, ChangesWithTheEngine) {
  std::uint64_t first = 0;
  {
    eng::EngineHarness harness;
    first = DataAssets::Generation<Table>();
  }
  EXPECT_EQ(DataAssets::Generation<Table>(), 0u) << "no engine";
  eng::EngineHarness harness;
  EXPECT_NE(DataAssets::Generation<Table>(), first);
}

}  // namespace
