#include <windows.h>

#include <gtest/gtest.h>

#include "base/plain/message_format.h"
#include "resource_ids.h"
#include "win/event_log.h"
#include "win/string_table.h"

namespace zelt {
namespace {

TEST(StringTable, EveryTextIsExact) {
    const struct {
        unsigned id;
        const wchar_t* text;
    } table[] = {
        {202, L"Windows exception: %s (errno = %d).\n"},
        {203, L"JNI exception: %s\nReason: %s.\n"},
        {206, L"The Java Runtime Environment (JRE) was not found. Please  download and install a JRE with a server JVM (%s) from:"},
        {207, L"The Java Runtime Environment (JRE) was not found. Please  download and install a JRE (%s) from:"},
        {208, L"failed to get the module path"},
        {209, L"Java Class Path was not specified in INI file."},
        {210, L"Main class was not specified in INI file."},
        {211, L"Failed to load Main Class: %s.\n"},
        {212, L"cannot find CreateJavaVM JNI"},
        {213, L"failed to create the Java VM"},
        {214, L"Browse for JRE folder"},
        {215, L"Could not find the main class %s.\n"},
        {216, L"No main method found in specified class.\n"},
        {217, L"latest version"},
        {218, L"maximum version %s"},
        {219, L"minimum version %s"},
        {220, L"version %s is required"},
        {221, L"version between %s and %s"},
        {222, L"Failed to load Java VM library: %s (errno = %d).\n"},
        {225, L"unknown"},
        {226, L"thread detached from VM"},
        {227, L"JNI version error"},
        {228, L"not enough memory"},
        {229, L"VM already created"},
        {230, L"invalid arguments"},
        {240, L"failed to start the Java thread with the stack size of -Xss"},
    };
    for (const auto& entry : table) EXPECT_EQ(loadStringTableText(entry.id), entry.text) << entry.id;
    EXPECT_EQ(loadStringTableText(9999), L"");
}

TEST(StringTable, ComposedMessages) {
    EXPECT_EQ(formatMessage(loadStringTableText(IDS_JVM_NOT_LOADED), {L"C:\\100%\\jvm.dll"}, 126),
              L"Failed to load Java VM library: C:\\100%\\jvm.dll (errno = 126).\n");
    EXPECT_EQ(formatMessage(loadStringTableText(IDS_JNI_EXCEPTION), {loadStringTableText(IDS_VM_NOT_CREATED), L""}),
              L"JNI exception: failed to create the Java VM\nReason: .\n");
    EXPECT_EQ(formatMessage(loadStringTableText(IDS_WINDOWS_EXCEPTION), {loadStringTableText(IDS_MODULE_PATH_FAILED)}, 5),
              L"Windows exception: failed to get the module path (errno = 5).\n");
}

// Event Viewer formats an entry with the source's message table: the text
// must come out exactly as the launcher wrote it, with no line end added and
// with what looks like an insertion of its own left alone.
TEST(EventMessageTable, TheOneMessageIsTheEntrysTextAsItStands) {
    for (const wchar_t* text : {L"a message", L"100% done, %2 stays, %n too"}) {
        const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(text)};
        wchar_t* formatted = nullptr;
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
            eventMessageId, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&formatted), 0,
            reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
        const std::wstring result = formatted != nullptr ? std::wstring(formatted, length) : L"<none>";
        LocalFree(formatted);
        EXPECT_EQ(result, text) << GetLastError();
    }
}

}  // namespace
}  // namespace zelt
