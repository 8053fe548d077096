// Single-instance objects that the test makes itself, as another process of
// the session could make them, for the scenarios of a launcher that meets a
// block it did not create.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelt::test {

// The SDDL owner of what this user's processes create: "O:" and the SID.
std::wstring userOwner();

// A process of an executable that never runs (it is created suspended and
// ended with the object): what the block of a real primary names.
class IdleProcess {
public:
    explicit IdleProcess(const std::wstring& exePath);
    IdleProcess(const IdleProcess&) = delete;
    IdleProcess& operator=(const IdleProcess&) = delete;
    ~IdleProcess();

    DWORD id() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
};

// The shared objects of the application at exePath: the hand-off lock (held
// or not), the 2092-byte block (owned by `owner`, committed or only
// reserved), and a thread that takes hand-off requests as a primary's
// listener does, keeps the arguments and answers `answer`.
class ForeignInstance {
public:
    struct Shape {
        std::wstring owner;  // an SDDL owner, "O:..."
        bool committed = true;
        bool holdsLock = false;
        std::int32_t answer = 77;
    };

    ForeignInstance(const std::wstring& exePath, const Shape& shape);
    ForeignInstance(const ForeignInstance&) = delete;
    ForeignInstance& operator=(const ForeignInstance&) = delete;
    ~ForeignInstance();

    // Writes the fields a primary publishes, naming `processId` as the
    // primary, and lets the waiting starts in.
    void publish(DWORD processId);

    int requests() const { return requests_.load(); }
    std::vector<std::u16string> received() const;

private:
    void listen(HANDLE queueReady);

    std::wstring name_;
    std::int32_t answer_;
    HANDLE lock_ = nullptr;
    HANDLE mapping_ = nullptr;
    std::uint32_t* block_ = nullptr;
    UINT handOff_ = 0;
    std::thread listener_;
    DWORD listenerId_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<std::u16string> received_;
};

}  // namespace zelt::test
