// The Java side of the standard streams: System.out and System.err are the
// process's handles until the launcher installs print streams of its own.
// Text goes out as UTF-8, except to a console: there it is encoded in the
// console's output code page, as Java 19 and later take stdout.encoding from
// it, so that a character the code page lacks becomes "?".
#include <windows.h>

#include <mutex>

#include "vm.h"

namespace zelt::testjvm {
namespace {

std::mutex& streamLock()
{
    static std::mutex lock;
    return lock;
}

std::string inConsoleCodePage(std::string_view utf8)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), units);
    const UINT codePage = GetConsoleOutputCP();
    const int size = WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), units, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void writeHandle(HANDLE handle, std::string_view bytes)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::string encoded = inConsoleCodePage(bytes);
        WriteFile(handle, encoded.data(), static_cast<DWORD>(encoded.size()), &written, nullptr);
        return;
    }
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void writeLocked(Object* stream, bool error, std::string_view bytes)
{
    if (stream == nullptr) {
        writeHandle(GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), bytes);
        return;
    }
    switch (stream->kind) {
    case ObjectKind::printStream:
        if (stream->target != stream) writeLocked(stream->target, error, bytes);
        break;
    case ObjectKind::fileStream:
        writeHandle(stream->file, bytes);
        break;
    case ObjectKind::byteStream:
        stream->bytes.append(bytes);
        break;
    default:
        break;
    }
}

}  // namespace

void writeStream(Object* stream, bool error, std::string_view bytes)
{
    std::lock_guard guard(streamLock());
    writeLocked(stream, error, bytes);
}

void printOut(std::string_view bytes)
{
    writeStream(vm().out, false, bytes);
}

void printErr(std::string_view bytes)
{
    writeStream(vm().err, true, bytes);
}

std::string stackTraceText(const Object* throwable)
{
    std::string text = dottedName(throwable->cls->name);
    if (throwable->hasMessage) text += ": " + toUtf8(throwable->message);
    text += "\r\n";
    if (!throwable->frame.empty()) text += "\tat " + throwable->frame + "\r\n";
    return text;
}

void printUncaught(Thread& thread, Object* throwable)
{
    printErr("Exception in thread \"" + thread.name + "\" " + stackTraceText(throwable));
}

}  // namespace zelt::testjvm
