#include "jre/plain/foreign_runtime.h"

#include <array>

#include "base/plain/text.h"
#include "jre/plain/runtime_version.h"

namespace zelt {
namespace {

struct OtherSystemLibrary {
    std::wstring_view path;
    std::wstring_view system;
};

// Where the JVM library of a runtime for Linux or macOS lies: a runtime of
// Java 9 and later, a Java 8 runtime for Linux, and a macOS JDK bundle
// copied whole.
constexpr std::array<OtherSystemLibrary, 4> otherSystemLibraries{{
    {L"lib\\server\\libjvm.so", L"Linux"},
    {L"lib\\amd64\\server\\libjvm.so", L"Linux"},
    {L"lib\\server\\libjvm.dylib", L"macOS"},
    {L"Contents\\Home\\lib\\server\\libjvm.dylib", L"macOS"},
}};

// The file is ASCII; anything else shows as "?".
std::wstring widened(std::string_view ascii) {
    std::wstring text;
    for (const char c : ascii) text += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'?';
    return text;
}

}  // namespace

std::optional<ForeignRuntime> foreignRuntimeIn(std::wstring_view home, const PathExistsTest& exists,
                                               std::string_view releaseText) {
    for (const OtherSystemLibrary& library : otherSystemLibraries) {
        if (exists(std::wstring(home) + std::wstring(library.path))) {
            return ForeignRuntime{std::wstring(home), std::wstring(library.system), std::wstring(library.path)};
        }
    }
    const std::optional<std::string_view> osName = releaseFileValue(releaseText, "OS_NAME");
    if (!osName || osName->empty()) return std::nullopt;
    const std::wstring system = widened(*osName);
    if (equalsIgnoringCase(system, L"Windows")) return std::nullopt;
    return ForeignRuntime{std::wstring(home), equalsIgnoringCase(system, L"Darwin") ? L"macOS" : system,
                          L"OS_NAME=\"" + system + L"\" in its release file"};
}

std::wstring foreignRuntimeLine(const ForeignRuntime& runtime) {
    return L"    Built for " + runtime.system + L", not for Windows (" + runtime.evidence +
           L"): it has no jvm.dll to load";
}

}  // namespace zelt
