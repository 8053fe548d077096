#pragma once
// A file read at positions, for the readers of binary formats in the plain
// core (a jar, the executable's own appended jar).
#include <windows.h>

#include <string>

#include "base/plain/byte_source.h"
#include "win/unique_handle.h"

namespace zelt {

class FileBytes : public ByteSource {
public:
    // Opens the file for reading, others may read and write it meanwhile
    // (the running executable is one); false with the Windows error code.
    bool open(const std::wstring& path, DWORD& error);

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t at, std::size_t count, char* into) const override;

private:
    UniqueHandle file_;
    std::uint64_t size_ = 0;
};

}  // namespace zelt
