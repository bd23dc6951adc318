/*
 * Checks the device identifier and the short description of the machine. The identifier comes from
 * the first source file that holds a valid machine id, or else from a random id kept in a fallback
 * file, and is hashed either way so that the raw value does not show. The fixture runs this on
 * files in a temporary folder; the last test uses the real machine, so it asserts just the form of
 * the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/AppInfo.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/TestFolders.h"
#include "platform/sdk/Device.h"

namespace {

using sdk::Device;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kMachineId = "4c4c4544004e3510804cb4c04f4a3232";

// The form expected of an identifier: exactly 32 hex digits, with no upper-case letters.
bool IsHexId(const std::string& id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); });
}

// GoogleTest builds a new fixture for each test, so a fallback id kept by one test cannot reach
// the next. Id tries the sources in the order given.
class DeviceIdTest : public testing::Test {
 protected:
  std::string Id(std::initializer_list<std::filesystem::path> sources) {
    const std::vector<std::filesystem::path> files(sources);
    return Device::ComputeUniqueIdentifier(files, folder / "device-id");
  }
  std::filesystem::path Write(const char* name, const std::string& text) {
    eng::FileIO::WriteText(folder / name, text);
    return folder / name;
  }

  TempFolder folder;
};

TEST_F(DeviceIdTest, IsStableAppSpecificAndNeverTheMachineId) {
  const auto machine = Write("machine-id", std::string(kMachineId) + "\n");
  const std::string id = Id({machine});
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_EQ(Id({machine}), id);
  EXPECT_NE(id, kMachineId);
  // Checks the first eight digits as well, so part of the machine id showing through also fails.
  EXPECT_THAT(id, Not(HasSubstr(std::string(kMachineId).substr(0, 8))));
  // Upper case, a leading space and a CRLF ending must be evened out before hashing, while one
  // changed digit must give another id.
  EXPECT_EQ(Id({Write("upper", " 4C4C4544004E3510804CB4C04F4A3232\r\n")}), id) << "the same id however it is spelt";
  EXPECT_NE(Id({Write("other", "4c4c4544004e3510804cb4c04f4a3233\n")}), id);
  EXPECT_FALSE(std::filesystem::exists(folder / "device-id")) << "no fallback while a machine id exists";
}

TEST_F(DeviceIdTest, TakesTheFirstValidSourceThenAKeptRandomId) {
  const auto machine = Write("machine-id", kMachineId);
  const std::string expected = Id({machine});
  // Bad and absent sources are passed over until the valid one is reached. The rows fail in
  // different ways: 4c4c4544 is too short, and the one starting with zz has the right length but
  // is not hex.
  for (const char* bad :
       {"", "uninitialized\n", "00000000000000000000000000000000", "4c4c4544", "zz4c4544004e3510804cb4c04f4a3232"}) {
    EXPECT_EQ(Id({Write("bad", bad), folder / "absent", machine}), expected) << '"' << bad << '"';
  }

  const std::string fallback = Id({folder / "absent"});
  EXPECT_TRUE(IsHexId(fallback));
  // value() throws if nothing was kept, so this also proves that the fallback file was written.
  const std::string kept = eng::FileIO::ReadText(folder / "device-id").value();
  EXPECT_THAT(kept, Not(HasSubstr(fallback))) << "the kept random id is hashed like a machine id";
  EXPECT_EQ(Id({folder / "absent"}), fallback) << "the same on the next run";
}

TEST_F(DeviceIdTest, AFallbackThatCannotBeKeptStillGivesAnId) {
  const std::vector<std::filesystem::path> none{folder / "absent"};
  // The parent folder does not exist, so the random id cannot be stored and the next call draws a
  // new one.
  const auto unkeepable = folder / "no-folder" / "device-id";
  const std::string first = Device::ComputeUniqueIdentifier(none, unkeepable);
  EXPECT_TRUE(IsHexId(first));
  EXPECT_NE(Device::ComputeUniqueIdentifier(none, unkeepable), first) << "held for one run only";
}

TEST(Device, DescribesThisMachine) {
  TempFolder data;
  // Set before the first call for the identifier, so that a fallback id lands in the temporary
  // folder. The equal addresses below show that one stored string is handed out again.
  eng::AppPaths::SetDataFolder(data.Path());
  const std::string& id = Device::UniqueIdentifier();
  EXPECT_TRUE(IsHexId(id));
  EXPECT_EQ(&Device::UniqueIdentifier(), &id);
  for (const char* file : Device::MachineIdFiles) {
    const std::string raw = eng::FileIO::ReadText(file).value_or("");
    // Skips files that are absent or short on this machine. An empty prefix would be found in any
    // id and fail the check.
    if (raw.size() >= 32) {
      EXPECT_THAT(id, Not(HasSubstr(raw.substr(0, 8)))) << file;
    }
  }
  // Reset before the temporary folder goes out of scope, so the setting does not point at it
  // afterwards.
  eng::AppPaths::SetDataFolder({});

  const std::string model = Device::Model();
  EXPECT_FALSE(model.empty());
  EXPECT_LE(model.size(), 64u);
  EXPECT_TRUE(std::all_of(model.begin(), model.end(), [](char c) { return c >= ' ' && c <= '~'; })) << model;
  EXPECT_EQ(Device::AppVersion(), eng::AppVersion);
}

}  // namespace
