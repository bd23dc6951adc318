/*
 * Points the app's data folder at a newly made directory with a unique name for the lifetime of
 * one object, then resets the setting and deletes the tree. The setting is static, so two live
 * objects would overwrite each other's folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/AppPaths.h"

// A fresh app data folder for one test, removed afterwards.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cardlane-balance-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real path from
    // here on.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    _folder = pattern;
    eng::AppPaths::SetDataFolder(_folder);
  }
  ~TempDataFolder() {
    eng::AppPaths::SetDataFolder({});
    // With an error_code, remove_all reports failures without throwing, which matters inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

 private:
  std::filesystem::path _folder;
};
