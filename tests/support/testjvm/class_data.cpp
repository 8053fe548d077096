#include "class_data.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "launcher_helper.h"
#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

constexpr std::string_view magic = "TESTJVM-CDS ";
constexpr std::size_t archiveSize = 4096;

struct ClassData {
    std::string sharedArchive;  // -XX:SharedArchiveFile
    std::string dumpArchive;    // -XX:ArchiveClassesAtExit
    bool autoCreate = false;
    bool shareOff = false;
    // HotSpot warns on [cds] when a dump skips a class, unless a log
    // selection turns that tag off.
    bool warnings = true;
    bool mapped = false;
    bool written = false;
};

ClassData& classData() {
    static ClassData data;
    return data;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::wstring wide(const std::string& ansi) {
    std::wstring text(ansi.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(),
                            static_cast<int>(text.size()))));
    return text;
}

std::string fileText(const std::string& path) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(archiveSize * 2, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The runtime's own archive, beside jvm.dll.
bool hasBaseArchive() {
    std::wstring path(MAX_PATH, L'\0');
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&hasBaseArchive), &module);
    path.resize(GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size())));
    path = path.substr(0, path.rfind(L'\\') + 1) + L"classes.jsa";
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What an -Xlog option says of the [cds] warnings: shown, hidden, or nothing
// (another tag).
std::optional<bool> showsCdsWarnings(std::string_view option) {
    if (option == "-Xlog:disable") return false;
    if (!startsWith(option, "-Xlog:")) return std::nullopt;
    const std::string_view selection = option.substr(6);
    for (std::string_view off : {"cds=off", "cds*=off", "all=off"}) {
        if (selection == off) return false;
    }
    if (startsWith(selection, "cds") || startsWith(selection, "all")) return true;
    return std::nullopt;
}

jint unrecognized(std::string_view name) {
    vmPrint("Unrecognized VM option '" + std::string(name) + "'\n");
    return JNI_EINVAL;
}

[[noreturn]] void failInitialisation(const std::string& why) {
    vmPrint("Error occurred during initialization of VM\n" + why + "\n");
    report("create.aborted", "1");
    vmAbort(1);
}

}  // namespace

jint takeClassDataOptions(const std::vector<std::string>& options) {
    ClassData& data = classData();
    const int generation = runtimeGeneration();
    for (const std::string& option : options) {
        if (option == "-XX:+AutoCreateSharedArchive" || option == "-XX:-AutoCreateSharedArchive") {
            if (generation < 19) return unrecognized("AutoCreateSharedArchive");
            data.autoCreate = option[4] == '+';
        } else if (startsWith(option, "-XX:ArchiveClassesAtExit=")) {
            if (generation < 13) return unrecognized("ArchiveClassesAtExit");
            data.dumpArchive = option.substr(25);
        } else if (startsWith(option, "-XX:SharedArchiveFile=")) {
            data.sharedArchive = option.substr(22);
        } else if (startsWith(option, "-Xshare:")) {
            data.shareOff = option == "-Xshare:off";
        } else if (const std::optional<bool> shows = showsCdsWarnings(option)) {
            data.warnings = *shows;
        }
    }
    if (!data.dumpArchive.empty() && generation < 19 && (data.shareOff || !hasBaseArchive())) {
        failInitialisation("DynamicDumpSharedSpaces is unsupported when base CDS archive is not loaded");
    }
    return JNI_OK;
}

void mapClassDataArchive() {
    ClassData& data = classData();
    if (data.sharedArchive.empty() || data.shareOff) return reportFlag("cds.mapped", false);
    const std::string bytes = fileText(data.sharedArchive);
    // A foreign or half-written file (no header yet) is passed over.
    if (!startsWith(bytes, magic)) return reportFlag("cds.mapped", false);
    const std::size_t size = std::strtoull(bytes.c_str() + magic.size(), nullptr, 10);
    // 17 checks the length of the runtime's own archive only.
    if (bytes.size() < size) misuse("mapped a truncated class-data archive: " + data.sharedArchive);
    data.mapped = true;
    reportFlag("cds.mapped", true);
}

void writeClassDataArchive() {
    ClassData& data = classData();
    if (data.written) return;
    data.written = true;
    std::string path = data.dumpArchive;
    if (path.empty() && data.autoCreate && !data.mapped && !data.shareOff) path = data.sharedArchive;
    if (path.empty()) return;
    // Every real application has one: the runtime's own JFR classes.
    if (data.warnings) vmPrint("[warning][cds] Skipping jdk/internal/event/Event: JFR event class\n");
    std::string bytes = std::string(magic) + std::to_string(archiveSize) + "\n";
    bytes.resize(archiveSize, 'c');
    // As HotSpot: in place, read-only.
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_READONLY, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    reportBytes("cds.written", ok ? path : "failed: " + path);
}

}  // namespace zelt::testjvm
