#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <type_traits>

// A fuzzer's input read front to back, numbers little-endian. Past its end every read gives zero
// or nothing, so that every input is a complete one and seeds can be written by hand.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

  bool Empty() const { return _at >= _size; }

  template <class Int>
    requires std::is_integral_v<Int>
  Int Take() {
    std::make_unsigned_t<Int> value = 0;
    for (std::size_t i = 0; i < sizeof(Int) && _at < _size; ++i) {
      value |= static_cast<std::make_unsigned_t<Int>>(static_cast<std::make_unsigned_t<Int>>(_data[_at++]) << (8 * i));
    }
    return static_cast<Int>(value);
  }

  // Up to `count` bytes, fewer at the end.
  std::string_view TakeBytes(std::size_t count) {
    const std::size_t taken = count < _size - Clamped() ? count : _size - Clamped();
    const std::string_view bytes(reinterpret_cast<const char*>(_data) + Clamped(), taken);
    _at = Clamped() + taken;
    return bytes;
  }

  std::string_view Rest() { return TakeBytes(_size); }

 private:
  std::size_t Clamped() const { return _at < _size ? _at : _size; }

  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

// A broken promise of the code under test: reported, then the fuzzer stops on the abort.
[[noreturn]] inline void FuzzFault(std::string_view what) {
  std::cerr << "fault: " << what << "\n";
  std::abort();
}
