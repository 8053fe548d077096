#include "base/plain/manifest_level.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

constexpr std::string_view ours =
    "<?xml version=\"1.0\"?>\r\n<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\">\r\n"
    "  <!-- <requestedExecutionLevel level=\"requireAdministrator\"/> -->\r\n"
    "  <trustInfo><security><requestedPrivileges>\r\n"
    "    <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\r\n"
    "  </requestedPrivileges></security></trustInfo>\r\n</assembly>\r\n";

TEST(ManifestLevel, ReadsTheLevelWindowsObeys) {
    const struct {
        std::string_view manifest;
        const char* level;  // nullptr: none
        bool asksForElevation;
    } cases[] = {
        {ours, "asInvoker", false},
        {"<requestedExecutionLevel level='requireAdministrator'/>", "requireAdministrator", true},
        {"<requestedExecutionLevel uiAccess=\"false\"\r\n  level = \"highestAvailable\">", "highestAvailable", true},
        {"<asmv3:requestedExecutionLevel asmv3:level=\"requireAdministrator\"/>", "requireAdministrator", true},
        // Quoted in a comment only, or in another element: no level at all.
        {"<!-- <requestedExecutionLevel level=\"requireAdministrator\"/> -->", nullptr, false},
        {"<requestedExecutionLevelX level=\"requireAdministrator\"/>", nullptr, false},
        {"<requestedExecutionLevel mylevel=\"requireAdministrator\"/>", nullptr, false},
        {"<requestedExecutionLevel level=\"requireAdministrator", nullptr, false},
        {"<!-- unterminated <requestedExecutionLevel level=\"requireAdministrator\"/>", nullptr, false},
        {"", nullptr, false},
        {"<requestedExecutionLevel level=\"RequireAdministrator\"/>", "RequireAdministrator", false},
    };
    for (const auto& c : cases) {
        const auto level = requestedExecutionLevel(c.manifest);
        ASSERT_EQ(level.has_value(), c.level != nullptr) << c.manifest;
        if (level) {
            EXPECT_EQ(level->value, c.level) << c.manifest;
            EXPECT_EQ(c.manifest.substr(level->at, level->value.size()), c.level);
        }
        EXPECT_EQ(manifestAsksForElevation(c.manifest), c.asksForElevation) << c.manifest;
    }
}

TEST(ManifestLevel, RewritesOnlyTheLevel) {
    const auto rewritten = manifestWithExecutionLevel(ours, "requireAdministrator");
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(manifestAsksForElevation(*rewritten));
    std::string expected(ours);
    const std::string_view from = "level=\"asInvoker\"";
    expected.replace(expected.find(from), from.size(), "level=\"requireAdministrator\"");
    EXPECT_EQ(*rewritten, expected);
    EXPECT_EQ(manifestWithExecutionLevel(*rewritten, "asInvoker"), std::string(ours));
    EXPECT_FALSE(manifestWithExecutionLevel("<assembly/>", "asInvoker"));
}

}  // namespace
}  // namespace zelt
