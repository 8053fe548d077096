#include "base/plain/path.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

TEST(SplitPath, KeepsDriveServerAndLongPrefixInTheFirstComponent) {
    const std::pair<std::wstring, TextList> cases[] = {
        {L"C:\\Logs\\App\\out.log", {L"C:", L"Logs", L"App", L"out.log"}},
        {L"\\\\srv\\share\\logs\\out.log", {L"\\\\srv", L"share", L"logs", L"out.log"}},
        {L"\\\\?\\C:\\Logs\\out.log", {L"\\\\?\\C:", L"Logs", L"out.log"}},
        {L"\\\\?\\UNC\\srv\\share\\logs\\out.log", {L"\\\\?\\UNC\\srv", L"share", L"logs", L"out.log"}},
        {L"out.log", {L"out.log"}},
        {L"Logs\\out.log", {L"Logs", L"out.log"}},
        // A path from the root of the current drive has an empty first component, left out.
        {L"\\Logs\\out.log", {L"Logs", L"out.log"}},
        {L"C:\\Logs\\\\out.log", {L"C:", L"Logs", L"", L"out.log"}},
        {L"C:\\Logs\\", {L"C:", L"Logs"}},
        {L"C:", {L"C:"}},
        {L"\\\\srv", {L"\\\\srv"}},
        {L"\\\\", {L"\\\\"}},
        {L"\\\\?\\", {L"\\\\?\\"}},
        {L"\\\\?\\UNC\\", {L"\\\\?\\UNC\\"}},
        {L"\\", {}},
        {L"", {}},
    };
    for (const auto& [path, components] : cases) EXPECT_EQ(splitPath(path), components) << path;
}

TEST(IsUncPath, TwoBackslashesExceptTheLongFormOfADrivePath) {
    const std::pair<std::wstring, bool> cases[] = {
        {L"\\\\srv\\share\\out.log", true},
        {L"\\\\srv", true},
        {L"\\\\", true},
        {L"\\\\?\\UNC\\srv\\share", true},
        {L"\\\\?\\C:\\Logs", false},
        {L"\\\\?\\", false},
        {L"\\Logs", false},
        {L"C:\\Logs", false},
        {L"Logs", false},
        {L"", false},
    };
    for (const auto& [path, unc] : cases) EXPECT_EQ(isUncPath(path), unc) << path;
}

}  // namespace
}  // namespace zelt
