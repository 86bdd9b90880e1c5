// The fuzzer's input as a stream the file readers take, without copying it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>

namespace sorami {

class MemoryBuffer : public std::streambuf {
 public:
  MemoryBuffer(const std::uint8_t* data, std::size_t size) {
    // The readers only get from the buffer; nothing writes through the pointers.
    char* begin = reinterpret_cast<char*>(const_cast<std::uint8_t*>(data));
    setg(begin, begin, begin + size);
  }
};

}  // namespace sorami
