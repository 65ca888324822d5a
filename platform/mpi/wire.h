// Plain values into the bytes of a message and out again. Every process of
// a job runs this same program on machines of one kind, so a value goes as
// its bytes are in memory.
#ifndef MORVELIN_PLATFORM_MPI_WIRE_H
#define MORVELIN_PLATFORM_MPI_WIRE_H

#include <stdint.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

class WireWriter {
 public:
  template <class T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "a plain value");
    const char* bytes = reinterpret_cast<const char*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
  }
  void put_text(const char* text, size_t length) {
    put((uint32_t)length);
    bytes_.insert(bytes_.end(), text, text + length);
  }
  void put_text(const std::string& text) { put_text(text.data(), text.size()); }
  size_t size() const { return bytes_.size(); }
  std::vector<char> take() { return std::move(bytes_); }

 private:
  std::vector<char> bytes_;
};

class WireReader {
 public:
  explicit WireReader(const std::vector<char>& bytes) : bytes_(bytes) {}
  template <class T>
  T get() {
    T value{};
    memcpy(&value, bytes_.data() + position_, sizeof value);
    position_ += sizeof value;
    return value;
  }
  std::string get_text() {
    const uint32_t length = get<uint32_t>();
    std::string text(bytes_.data() + position_, length);
    position_ += length;
    return text;
  }
  bool at_end() const { return position_ >= bytes_.size(); }

 private:
  const std::vector<char>& bytes_;
  size_t position_ = 0;
};

#endif
