#include "config/plain/settings_layers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zelt {
namespace {

TEST(LayeredRule, FileWinsOtherwiseBuiltInExtendedByPlusSection) {
    struct Case {
        std::optional<std::wstring> builtIn;
        std::optional<std::wstring> file;
        std::optional<std::wstring> plus;
        const wchar_t* expected;
        ValueLayer from;
    };
    const Case cases[] = {
        // An empty built-in value adds nothing, not even the blank.
        {L"", L"", L"-Xmx1g", L"-Xmx1g", ValueLayer::PlusTwin},
        {L"", L"", L"app.jar", L"app.jar", ValueLayer::PlusTwin},
        {L"-Da=1", L"", L"-Xmx1g", L"-Da=1 -Xmx1g", ValueLayer::PlusTwin},
        {L"-Da=1", L"", L" -Xmx1g", L"-Da=1 -Xmx1g", ValueLayer::PlusTwin},
        {L"-Da=1", L"-Db=2", L"-Xmx1g", L"-Db=2", ValueLayer::File},
        {L"-Da=1", L"", L"", L"-Da=1", ValueLayer::BuiltIn},
        {L"", L"", L"", L"", ValueLayer::File},
        // Where a key that no layer gives a value stands: the file first.
        {L"", std::nullopt, std::nullopt, L"", ValueLayer::BuiltIn},
        {std::nullopt, L"", std::nullopt, L"", ValueLayer::File},
        {std::nullopt, std::nullopt, L"", L"", ValueLayer::None},
        {std::nullopt, std::nullopt, std::nullopt, L"", ValueLayer::None},
        {L"-Da=1", std::nullopt, std::nullopt, L"-Da=1", ValueLayer::BuiltIn},
        {std::nullopt, std::nullopt, L"-Xmx1g", L"-Xmx1g", ValueLayer::PlusTwin},
    };
    for (const Case& c : cases) {
        const LayeredValue found = layeredValue({c.builtIn, c.file, c.plus});
        EXPECT_EQ(found.value, c.expected);
        EXPECT_EQ(found.from, c.from) << c.expected;
    }
}

}  // namespace
}  // namespace zelt
