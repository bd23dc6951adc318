/*
 * Guards the text tables against missing keys by checking them, in English and Korean, against two
 * sources: the names of the result codes and the key literals found by scanning the client's
 * sources. A missing key is a non-fatal failure, so one run lists them all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "foundation/localization/Localization.h"
#include "protocol/ResponseCodeNames.h"

namespace {

Localization Table(std::string_view language) {
  Localization table;
  table.Load(language, std::filesystem::path(CARDLANE_SOURCE_DIR) / "data" / "localization" /
                           (std::string(language) + ".json"));
  return table;
}

// Every whole key written out in the client's sources, e.g. "ERROR_SESSION_EXPIRED". Prefixes that
// the code completes at run time ("ERROR_" + a code name) end in an underscore and are left out.
std::set<std::string> KeysInSources() {
  // The key must fill the whole quoted literal and end in a letter or digit, which is what drops
  // "ERROR_". The raw string needs its re delimiter because the pattern itself contains a
  // parenthesis followed by a quote.
  const std::regex key(R"re("((?:ERROR|ALERTER|CONTEXT|LOADING)_[A-Za-z0-9_]*[A-Za-z0-9])")re");
  std::set<std::string> keys;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(CARDLANE_SOURCE_DIR) / "src")) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Kept in a named string because the regex iterators point into it.
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), key), end; it != end; ++it) {
      keys.insert((*it)[1].str());
    }
  }
  return keys;
}

}  // namespace

TEST(LocalizationKeys, EveryResultCodeHasAToastInBothLanguages) {
  for (const auto language : {Localization::English, Localization::Korean}) {
    const Localization table = Table(language);
    for (std::int32_t code = 0; code <= 10000; ++code) {
      const auto name = ResponseCodeNames::Find(code);
      // Numbers without a name are gaps, and None and Ok are no failures to show. Code 305, named
      // MailNotFound, needs ERROR_MailNotFound.
      if (!name || *name == "None" || *name == "Ok") continue;
      EXPECT_TRUE(table.Contains("ERROR_" + std::string(*name))) << language << ": code " << code;
    }
  }
}

TEST(LocalizationKeys, EveryKeyWrittenInTheSourcesExistsInBothLanguages) {
  const std::set<std::string> keys = KeysInSources();
  // An empty scan would let the loops below pass without checking anything.
  ASSERT_FALSE(keys.empty());
  for (const auto language : {Localization::English, Localization::Korean}) {
    const Localization table = Table(language);
    for (const std::string& key : keys) EXPECT_TRUE(table.Contains(key)) << language << ": " << key;
  }
}
