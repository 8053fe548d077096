#pragma once
// What the VM writes through its vfprintf hook while it is being created:
// the reasons it gives when it refuses to start, which a GUI process has no
// standard error to show. The VM may write from any of its threads, so every
// call locks; and it may write a lot, so only the latest bytes are kept.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

class VmOutputLog {
public:
    explicit VmOutputLog(std::size_t capacity = 64 * 1024) : capacity_(capacity) {}

    void add(std::string_view text);

    // The lines kept, without their line ends (LF or CR LF), the last one
    // even when it has no end yet; empty lines dropped. At most the last
    // `count` of them.
    std::vector<std::string> lastLines(std::size_t count) const;
    std::vector<std::string> lines() const { return lastLines(static_cast<std::size_t>(-1)); }

private:
    mutable std::mutex lock_;
    std::size_t capacity_;
    std::string text_;
    bool cut_ = false;  // the oldest bytes are gone: the first line is partial
};

}  // namespace zelt
