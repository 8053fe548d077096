#pragma once
// Bytes read at a position, from a file or from memory, so that readers of
// binary formats need neither the file system nor the whole file at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills `into` with `count` bytes from `at`; false when they are not all
    // there or cannot be read.
    virtual bool read(std::uint64_t at, std::size_t count, char* into) const = 0;

    // The bytes from `at` as a text; false as read does.
    bool readInto(std::uint64_t at, std::size_t count, std::string& into) const {
        into.resize(count);
        return count == 0 || read(at, count, into.data());
    }
};

// Bytes already in memory; the view must outlive the source.
class ByteView : public ByteSource {
public:
    explicit ByteView(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t at, std::size_t count, char* into) const override {
        if (at > bytes_.size() || count > bytes_.size() - at) return false;
        bytes_.copy(into, count, static_cast<std::size_t>(at));
        return true;
    }

private:
    std::string_view bytes_;
};

}  // namespace zelt
