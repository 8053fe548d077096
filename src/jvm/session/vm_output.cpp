#include "jvm/session/vm_output.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace zelt {
namespace {

std::atomic<VmOutput*> receiver{nullptr};

void writeAll(HANDLE target, std::string_view text) {
    while (!text.empty() && target != nullptr && target != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (!WriteFile(target, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

std::string formatted(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

VmOutput::VmOutput() {
    receiver.store(this);
}

VmOutput::~VmOutput() {
    VmOutput* self = this;
    receiver.compare_exchange_strong(self, nullptr);
}

jint JNICALL VmOutput::hook(FILE*, const char* format, va_list arguments) {
    // The stream is the VM's own C runtime's; only its handle is ours to use.
    if (format == nullptr) return 0;
    const std::string text = formatted(format, arguments);
    VmOutput* output = receiver.load();
    if (output != nullptr) {
        output->take(text);
    } else {
        writeAll(GetStdHandle(STD_ERROR_HANDLE), text);
    }
    return static_cast<jint>(text.size());
}

void VmOutput::passOn(const std::wstring& errorFile, bool appendError) {
    // Only a file that the program's own stream appends to can take a second
    // writer: a stream that replaced the file writes from its own position
    // and would overwrite what the VM wrote.
    if (!errorFile.empty() && appendError) {
        // Shared with the Java program's own stream to the same file; each
        // write goes to the file's end.
        errorFile_ = UniqueHandle(CreateFileW(errorFile.c_str(), FILE_APPEND_DATA,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    // What the VM said while it started (warnings, since it did start) goes
    // first, where it would have gone had there been somewhere to go.
    std::string said;
    for (const std::string& line : log_.lines()) said += line + "\r\n";
    writeAll(target(), said);
    passing_.store(true);
}

HANDLE VmOutput::target() const {
    return errorFile_ ? errorFile_.get() : GetStdHandle(STD_ERROR_HANDLE);
}

void VmOutput::take(std::string_view text) {
    if (!passing_.load()) {
        log_.add(text);
        return;
    }
    writeAll(target(), text);
}

}  // namespace zelt
