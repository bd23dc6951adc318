#pragma once

#include <stdexcept>
#include <string>

// A battle data file that cannot be used; the message names the file and what is wrong.
class BattleDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
