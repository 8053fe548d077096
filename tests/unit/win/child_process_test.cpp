#include "win/child_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win/module_path.h"

namespace zelt {
namespace {

constexpr wchar_t namedVariable[] = L"ZELT_UNIT_NAMED_HANDLE";

std::string readAll(HANDLE pipe) {
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

bool inheritable(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
}

// The child of the test below: this program once more, running only this.
// It echoes its standard input and tells whether the handle named in the
// environment is open in it.
TEST(ChildProcessChild, DISABLED_EchoesItsInput) {
    const std::string input = readAll(GetStdHandle(STD_INPUT_HANDLE));
    wchar_t value[32] = {};
    GetEnvironmentVariableW(namedVariable, value, 32);
    DWORD flags = 0;
    const auto named = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(value, nullptr, 10)));
    const std::string text = "echo: " + input + (GetHandleInformation(named, &flags) ? " named: open" : " named: closed");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Standard handles of the test process for as long as it lives.
class StandardHandles {
public:
    StandardHandles(HANDLE input, HANDLE output, HANDLE error)
        : saved_{GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)} {
        SetStdHandle(STD_INPUT_HANDLE, input);
        SetStdHandle(STD_OUTPUT_HANDLE, output);
        SetStdHandle(STD_ERROR_HANDLE, error);
    }
    ~StandardHandles() {
        SetStdHandle(STD_INPUT_HANDLE, saved_[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, saved_[1]);
        SetStdHandle(STD_ERROR_HANDLE, saved_[2]);
    }

private:
    HANDLE saved_[3];
};

// The child gets this process's standard handles (output and error one
// handle here) and the handle named, and no other inheritable handle; every
// handle's flag is as it was, after a start and after a start that fails.
TEST(ChildProcess, OnlyTheNamedHandlesReachTheChildAndEachKeepsItsFlag) {
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&inRead, &inWrite, nullptr, 0));
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
    SECURITY_ATTRIBUTES inheritableAttributes{sizeof(inheritableAttributes), nullptr, TRUE};
    const HANDLE named = CreateEventW(&inheritableAttributes, TRUE, FALSE, nullptr);
    const std::wstring strayName = L"zelt-unit-stray-" + std::to_wstring(GetCurrentProcessId());
    HANDLE stray = CreateEventW(&inheritableAttributes, TRUE, FALSE, strayName.c_str());
    ASSERT_NE(stray, nullptr);
    SetEnvironmentVariableW(namedVariable, std::to_wstring(reinterpret_cast<std::uintptr_t>(named)).c_str());

    std::wstring self;
    DWORD error = 0;
    ASSERT_TRUE(modulePath(nullptr, self, error));
    ProcessStart start{.application = self,
                       .commandLine = L"\"" + self + L"\" --gtest_also_run_disabled_tests "
                                      L"--gtest_filter=ChildProcessChild.DISABLED_EchoesItsInput",
                       .standardHandles = true,
                       .inherited = {named}};
    ChildProcess child;
    {
        const StandardHandles handles(inRead, outWrite, outWrite);
        ASSERT_TRUE(child.start(start, error)) << error;
        start.application += L".missing";
        ChildProcess none;
        EXPECT_FALSE(none.start(start, error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_FALSE(inheritable(inRead));
    EXPECT_FALSE(inheritable(outWrite));
    EXPECT_TRUE(inheritable(named));
    // The child still runs, waiting for its input: only it could hold the
    // stray event now.
    CloseHandle(stray);
    stray = OpenEventW(SYNCHRONIZE, FALSE, strayName.c_str());
    EXPECT_EQ(stray, nullptr) << "the child inherited a handle it was not given";
    if (stray != nullptr) CloseHandle(stray);

    CloseHandle(inRead);
    CloseHandle(outWrite);
    DWORD written = 0;
    WriteFile(inWrite, "hello", 5, &written, nullptr);
    CloseHandle(inWrite);
    const std::string output = readAll(outRead);
    CloseHandle(outRead);
    EXPECT_NE(output.find("echo: hello named: open"), std::string::npos) << output;
    EXPECT_EQ(child.waitForExit(), 0);
    CloseHandle(named);
    SetEnvironmentVariableW(namedVariable, nullptr);
}

}  // namespace
}  // namespace zelt
