#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// A file or folder that could not be read, written or created; the message names the path and why.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole-file text reading and writing. Safe to call from worker threads.
class FileIO {
 public:
  // The file's bytes; no value when the file does not exist. Any other failure throws FileError.
  static std::optional<std::string> ReadText(const std::filesystem::path& file);

  // Replaces the file atomically: readers see the old or the new text, never a part, even if the
  // process dies midway. The folder must exist. Throws FileError and leaves the old file in place.
  static void WriteText(const std::filesystem::path& file, std::string_view text);
};

}  // namespace eng
