#include "jvm/session/plain/vm_output_log.h"

namespace zelt {

void VmOutputLog::add(std::string_view text) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (text.size() >= capacity_) {
        text_.assign(text.substr(text.size() - capacity_));
        cut_ = true;
        return;
    }
    if (text_.size() + text.size() > capacity_) {
        text_.erase(0, text_.size() + text.size() - capacity_);
        cut_ = true;
    }
    text_.append(text);
}

std::vector<std::string> VmOutputLog::lastLines(std::size_t count) const {
    std::string text;
    bool cut = false;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        text = text_;
        cut = cut_;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line cut at its start by the bound is no line of the VM's.
    if (cut) start = text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
}

}  // namespace zelt
