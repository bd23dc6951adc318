#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The text of the built-in balance document of the source tree.
inline std::string BuiltInBalanceText() {
  const char* root = std::getenv("CARDLANE_DATA_ROOT");
  std::ifstream file(std::string(root != nullptr ? root : CARDLANE_SOURCE_DIR "/data") + "/balance/balanceData.json",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
