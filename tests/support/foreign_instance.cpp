#include "foreign_instance.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <iterator>

namespace zelt::test {

std::wstring userOwner() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::vector<unsigned char> user(256);
    DWORD size = 0;
    const bool read = GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) return {};
    std::wstring owner = L"O:" + std::wstring(text);
    LocalFree(text);
    return owner;
}

IdleProcess::IdleProcess(const std::wstring& exePath) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + exePath + L"\"";
    EXPECT_TRUE(CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                               nullptr, nullptr, &startup, &process_));
}

IdleProcess::~IdleProcess() {
    TerminateProcess(process_.hProcess, 0);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

ForeignInstance::ForeignInstance(const std::wstring& exePath, const Shape& shape) : answer_(shape.answer) {
    std::replace_copy(exePath.begin(), exePath.end(), std::back_inserter(name_), L'\\', L'_');
    lock_ = CreateMutexW(nullptr, shape.holdsLock, (name_ + L"_handoff").c_str());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(shape.owner.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    SECURITY_ATTRIBUTES security{sizeof(security), descriptor, FALSE};
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, &security,
                                  PAGE_READWRITE | (shape.committed ? 0 : SEC_RESERVE), 0, 2092, name_.c_str());
    EXPECT_EQ(GetLastError(), 0u) << "the block is new";
    LocalFree(descriptor);
    block_ = static_cast<std::uint32_t*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    EXPECT_NE(block_, nullptr);
    handOff_ = RegisterWindowMessageW(name_.c_str());
    HANDLE queueReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    listener_ = std::thread([this, queueReady] { listen(queueReady); });
    WaitForSingleObject(queueReady, INFINITE);
    CloseHandle(queueReady);
}

ForeignInstance::~ForeignInstance() {
    PostThreadMessageW(listenerId_, WM_QUIT, 0, 0);
    listener_.join();
    UnmapViewOfFile(block_);
    CloseHandle(mapping_);
    CloseHandle(lock_);
}

void ForeignInstance::publish(DWORD processId) {
    block_[0] = listenerId_;
    block_[1] = processId;
    block_[2] = handOff_;
    ReleaseMutex(lock_);
}

std::vector<std::u16string> ForeignInstance::received() const {
    const std::lock_guard guard(mutex_);
    return received_;
}

void ForeignInstance::listen(HANDLE queueReady) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    listenerId_ = GetCurrentThreadId();
    SetEvent(queueReady);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message != handOff_) continue;
        {
            const std::lock_guard guard(mutex_);
            // The argument block at offset 12: texts up to an empty one.
            const auto* units = reinterpret_cast<const char16_t*>(block_ + 3);
            for (const char16_t* text = units; *text != 0; text += std::char_traits<char16_t>::length(text) + 1) {
                received_.emplace_back(text);
            }
        }
        ++requests_;
        PostThreadMessageW(static_cast<DWORD>(message.wParam), handOff_, static_cast<WPARAM>(answer_), 0);
    }
}

}  // namespace zelt::test
