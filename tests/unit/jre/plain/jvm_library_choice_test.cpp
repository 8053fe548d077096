#include "jre/plain/jvm_library_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelt {
namespace {

const std::wstring home = L"C:\\Java\\jre\\";
const std::wstring client = L"bin\\client\\jvm.dll";
const std::wstring server = L"bin\\server\\jvm.dll";
const std::wstring classic = L"bin\\classic\\jvm.dll";
const std::wstring hotspot = L"bin\\hotspot\\jvm.dll";
const std::wstring jrockit = L"bin\\jrockit\\jvm.dll";

struct ChoiceCase {
    std::set<std::wstring> present;  // locations under home that exist
    JvmType type;
    std::wstring chosen;             // location, empty for none
};

TEST(ChooseJvmLibrary, TriesTheLocationsInTheOrderOfTheType) {
    const ChoiceCase cases[] = {
        {{client, server}, JvmType::Default, client},
        {{client, server}, JvmType::FavorServer, server},
        {{client, server}, JvmType::Server, server},
        {{client}, JvmType::Default, client},
        {{client}, JvmType::FavorServer, client},
        {{client}, JvmType::Server, L""},
        {{server}, JvmType::Default, server},
        {{server}, JvmType::FavorServer, server},
        {{server}, JvmType::Server, server},
        {{jrockit}, JvmType::Default, jrockit},
        {{jrockit}, JvmType::FavorServer, jrockit},
        {{jrockit}, JvmType::Server, L""},
        {{}, JvmType::Default, L""},
        {{}, JvmType::FavorServer, L""},
        {{}, JvmType::Server, L""},
        // The server VM comes after the classic and hotspot VMs, before jrockit.
        {{hotspot, server}, JvmType::Default, hotspot},
        {{classic, hotspot}, JvmType::Default, classic},
        {{server, jrockit}, JvmType::Default, server},
        {{jrockit, hotspot}, JvmType::FavorServer, hotspot},
    };
    for (const ChoiceCase& c : cases) {
        std::set<std::wstring> asked;
        const auto exists = [&](const std::wstring& path) {
            asked.insert(path);
            return path.starts_with(home) && c.present.count(path.substr(home.size())) != 0;
        };
        const JvmLibraryChoice choice = chooseJvmLibrary(home, c.type, exists);
        const std::wstring expected = c.chosen.empty() ? L"" : home + c.chosen;
        EXPECT_EQ(choice.path, expected) << "type " << static_cast<int>(c.type) << ", expected " << c.chosen;
        EXPECT_EQ(choice.hasServerJvm, c.chosen == server) << "type " << static_cast<int>(c.type) << ", " << c.chosen;
        for (const std::wstring& path : asked) EXPECT_TRUE(path.starts_with(home)) << path;
    }
}

TEST(ChooseJvmLibrary, JoinsTheHomeAsGivenWithoutNormalising) {
    const std::wstring odd = L"D:\\a\\..\\jre\\\\";
    const auto exists = [&](const std::wstring& path) { return path == odd + client; };
    EXPECT_EQ(chooseJvmLibrary(odd, JvmType::Default, exists).path, odd + client);
}

TEST(JvmTypeFromSetting, OnlyTheExactWordsSelectTheServer) {
    const std::pair<std::wstring, JvmType> cases[] = {
        {L"server", JvmType::Server},
        {L"favor_server", JvmType::FavorServer},
        {L"Server", JvmType::Default},
        {L"SERVER", JvmType::Default},
        {L"favor_Server", JvmType::Default},
        {L"favour_server", JvmType::Default},
        {L" server", JvmType::Default},
        {L"client", JvmType::Default},
        {L"", JvmType::Default},
    };
    for (const auto& [text, type] : cases) EXPECT_EQ(jvmTypeFromSetting(text), type) << text;
}

}  // namespace
}  // namespace zelt
