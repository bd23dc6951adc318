#pragma once

#include <string>
#include <string_view>

// The presentation tables as built-in data: each is read from data/presentation/<name>.json on
// first use. The lookup tables are data assets (SoundTable::Require() and the like); the view
// settings and the palettes, which components hold as settings, are resources named
// "DataAsset/<name>" (eng::Resources::Load<ViewSettings>("DataAsset/ViewSettings")). A table whose
// file cannot be read is reported and reads as none.
class PresentationTables {
 public:
  static constexpr std::string_view ResourcePrefix = "DataAsset/";

  // Registers every table with the running engine.
  static void Register();

  static std::string ResourceName(std::string_view table) { return std::string(ResourcePrefix) + std::string(table); }
};
