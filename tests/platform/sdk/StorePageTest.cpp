/*
 * Tests which addresses a store page will open and how an address reaches the external opener
 * program. A generated shell script plays the opener and writes its arguments to a file, which the
 * tests poll, so they see what a real child process received. The last test goes through the
 * installed StorePage service, with a recording page in its place, to check where the app's own
 * address comes from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/core/FileIO.h"
#include "platform/core/TestFolders.h"
#include "platform/sdk/RecordingStorePage.h"
#include "platform/sdk/Settings.h"
#include "platform/sdk/XdgStorePage.h"

namespace {

using sdk::StorePage;
using sdk::StorePageError;
using testing::HasSubstr;

TEST(StorePage, OpensOnlyWebAddresses) {
  for (const char* good : {"http://example.com", "https://store.example.com/app/cardlane?id=1&ref=game#top",
                           "HTTPS://EXAMPLE.COM", "https://example.com:8443", "https://user@example.com/"}) {
    EXPECT_TRUE(StorePage::IsWebAddress(good)) << good;
  }
  // The refused forms include other schemes, a missing host, text that would read as a
  // command-line option, and whitespace or control characters, which are refused even after a
  // valid beginning.
  for (const char* bad :
       {"", "example.com", "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "-https://example.com",
        "--help", "https://", "https:///path", "http:/example.com", "https://exa mple.com",
        "https://example.com/\n--new-window", "https://example.com/\t", "https://example.com/\x7f"}) {
    EXPECT_FALSE(StorePage::IsWebAddress(bad)) << bad;
    // The same text goes through Open as well, so the check has to run inside Open and not depend
    // on the caller asking IsWebAddress first.
    EXPECT_THROW(sdk::RecordingStorePage().Open(bad), StorePageError) << bad;
  }
  // Well formed but over 3000 characters, so only its length can get it refused.
  EXPECT_FALSE(StorePage::IsWebAddress("https://example.com/" + std::string(3000, 'a')));
}

// An opener that writes its arguments, one a line, to a file once it has run.
class FakeOpener {
 public:
  FakeOpener() {
    // The script writes the argument count, then each argument on its own line, to out.tmp and
    // renames it at the end. The rename makes the whole output appear at once, so a polling reader
    // can't pick up half of it.
    eng::FileIO::WriteText(Script(),
                           "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                               (_folder / "out.tmp").string() + "' && mv '" + (_folder / "out.tmp").string() + "' '" +
                               Output().string() + "'\n");
    ::chmod(Script().c_str(), 0700);
  }
  std::filesystem::path Script() const { return _folder / "opener"; }
  std::filesystem::path Output() const { return _folder / "out"; }
  const TempFolder& Folder() const { return _folder; }

  // What the opener was given, once it has run.
  std::optional<std::string> WaitForOutput() const {
    // The opener is a separate process and may still be running when Open returns, hence the
    // polling. After ten seconds the result is nullopt, which fails the comparison in the test
    // without hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto text = eng::FileIO::ReadText(Output())) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
  }

 private:
  TempFolder _folder;
};

TEST(XdgStorePage, HandsTheAddressOverAsOneArgumentWithNoShell) {
  FakeOpener opener;
  sdk::XdgStorePage page(opener.Script().string());
  // A shell reading this would run the substitutions and create the file "pwned". ${IFS} takes the
  // place of a space, because a literal space would get the address refused before the opener was
  // started.
  const std::string address = "https://example.com/app?id=1&x=$(touch${IFS}" + (opener.Folder() / "pwned").string() +
                              ");echo;`id`|cat>" + (opener.Folder() / "pwned").string();
  page.Open(address);
  // The leading 1 is the argument count: the address arrived unsplit and with nothing beside it.
  EXPECT_EQ(opener.WaitForOutput(), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(opener.Folder() / "pwned"));
}

TEST(XdgStorePage, RefusesBeforeStartingAnythingAndReportsAMissingOpener) {
  FakeOpener opener;
  sdk::XdgStorePage page(opener.Script().string());
  try {
    page.Open("file:///etc/passwd");
    ADD_FAILURE() << "opened";
  } catch (const StorePageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("not a web address"));
  }
  sdk::XdgStorePage missing((opener.Folder() / "no-such-opener").string());
  try {
    missing.Open("https://example.com");
    ADD_FAILURE() << "opened";
  } catch (const StorePageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("cannot start"));
  }
  // Gives an opener started by mistake time to write its file; checked at once, the missing output
  // would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(opener.Output()));
}

TEST(StorePage, TheAppPageComesFromTheSettings) {
  auto recording = std::make_shared<sdk::RecordingStorePage>();
  sdk::ScopedService<StorePage> installed(recording);
  {
    // The inner block ends this override before the next one for the same variable begins, so the
    // two don't overlap.
    ScopedEnv unset(sdk::Settings::StoreUrlVariable, std::nullopt);
    try {
      StorePage::OpenAppPage();
      ADD_FAILURE() << "opened";
    } catch (const StorePageError& e) {
      // The message has to name the variable, so that whoever reads it knows which setting is
      // missing.
      EXPECT_THAT(e.what(), HasSubstr(sdk::Settings::StoreUrlVariable));
    }
  }
  ScopedEnv set(sdk::Settings::StoreUrlVariable, "https://store.example.com/cardlane");
  StorePage::OpenAppPage();
  EXPECT_THAT(recording->Opened(), testing::ElementsAre("https://store.example.com/cardlane"));
}

}  // namespace
