#include "jre/plain/jvm_library_choice.h"

#include <array>

namespace zelt {

namespace {

struct JvmLocation {
    std::wstring_view path;
    bool isServer;
};

constexpr JvmLocation serverLocation{L"bin\\server\\jvm.dll", true};

// The order in which any VM is tried: the client VM first, the server VM
// only after the classic and hotspot locations.
constexpr std::array<JvmLocation, 5> jvmLocations{{
    {L"bin\\client\\jvm.dll", false},
    {L"bin\\classic\\jvm.dll", false},
    {L"bin\\hotspot\\jvm.dll", false},
    serverLocation,
    {L"bin\\jrockit\\jvm.dll", false},
}};

bool tryLocation(std::wstring_view home, const JvmLocation& location, const PathExistsTest& exists,
                 JvmLibraryChoice& choice) {
    std::wstring path(home);
    path += location.path;
    if (!exists(path)) return false;
    choice = {std::move(path), location.isServer};
    return true;
}

}  // namespace

JvmLibraryChoice chooseJvmLibrary(std::wstring_view home, JvmType type, const PathExistsTest& exists) {
    JvmLibraryChoice choice;
    if (type != JvmType::Default) {
        if (tryLocation(home, serverLocation, exists, choice) || type == JvmType::Server) return choice;
    }
    for (const JvmLocation& location : jvmLocations) {
        if (tryLocation(home, location, exists, choice)) return choice;
    }
    return choice;
}

}  // namespace zelt
