#include "core/single_instance.h"

#include <span>

#include "core/hand_off.h"
#include "core/instance_block.h"

namespace zelt {
namespace {

constexpr wchar_t readySuffix[] = L"_upr_evt";
// Names the hand-off lock (a kernel object, beside the mapping and the
// event) and the message that tells a secondary its arguments were copied.
constexpr wchar_t handOffSuffix[] = L"_handoff";

// Long enough for a primary that is publishing or a listener that is
// copying on a busy machine; a start that waits longer goes on without the
// lock rather than never.
constexpr DWORD lockTimeoutMs = 10000;
constexpr DWORD listenerStartTimeoutMs = 10000;
// The secondary looks at its queue and the primary at least this often.
constexpr DWORD waitSliceMs = 100;

using Block = std::span<std::uint8_t, instanceBlockSize>;

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() { close(); }

void SingleInstance::close() {
    stopListener();
    if (view_ != nullptr) UnmapViewOfFile(view_);
    view_ = nullptr;
    mapping_.reset();
    service_.reset();
    releaseLock();
}

bool SingleInstance::setup(const std::wstring& executablePath, const TextList& arguments,
                           const std::wstring& mainClass, bool keepWorkersAttached) {
    const std::wstring name = instanceNameOf(executablePath);
    lock_.reset(CreateMutexW(nullptr, FALSE, (name + handOffSuffix).c_str()));
    if (lock_) {
        // An abandoned lock is ours now; the block it guarded is rewritten
        // by whoever writes next.
        const DWORD waited = WaitForSingleObject(lock_.get(), lockTimeoutMs);
        lockHeld_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(instanceBlockSize), name.c_str()));
    if (!mapping_) {
        releaseLock();
        return true;
    }
    primary_ = GetLastError() != ERROR_ALREADY_EXISTS;
    view_ = MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, 0);
    active_ = view_ != nullptr;
    if (!active_) {
        turnOff();
        return true;
    }
    if (!primary_) return handOver(name, arguments);
    if (!publish(name, mainClass, keepWorkersAttached)) turnOff();
    releaseLock();
    return true;
}

void SingleInstance::turnOff() {
    // A block left behind would turn later starts into secondaries of a
    // primary that serves nobody.
    close();
    active_ = false;
}

bool SingleInstance::publish(const std::wstring& name, const std::wstring& mainClass, bool keepWorkersAttached) {
    auto service = std::make_shared<HandOffService>();
    service->readyEvent.reset(CreateEventW(nullptr, TRUE, FALSE, (name + readySuffix).c_str()));
    service->handOffMessage = RegisterWindowMessageW(name.c_str());
    service->copiedMessage = RegisterWindowMessageW((name + handOffSuffix).c_str());
    // Without the event a worker would not wait for main; without the
    // messages nobody could reach the listener.
    if (!service->readyEvent || service->handOffMessage == 0 || service->copiedMessage == 0) return false;
    service->mainClass = mainClass;
    service->keepAttached = keepWorkersAttached;
    service_ = service;

    const Block shared(block(), instanceBlockSize);
    writeBlockField(shared, handOffMessageOffset, service->handOffMessage);
    writeBlockField(shared, primaryProcessOffset, GetCurrentProcessId());

    const UniqueHandle queueReady(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!queueReady) return false;
    listenerContext_ = std::make_unique<ListenerContext>(ListenerContext{service, block(), queueReady.get()});
    listenerThread_.reset(CreateThread(nullptr, 0, &listenerThreadMain, listenerContext_.get(), 0, &listenerThreadId_));
    if (!listenerThread_) return false;
    writeBlockField(shared, listenerThreadOffset, listenerThreadId_);
    // Secondaries may post as soon as the lock is released; the listener must
    // be able to take their messages by then.
    const HANDLE started[] = {queueReady.get(), listenerThread_.get()};
    return WaitForMultipleObjects(2, started, FALSE, listenerStartTimeoutMs) == WAIT_OBJECT_0;
}

bool SingleInstance::handOver(const std::wstring& name, const TextList& arguments) {
    if (!fitsArgumentBlock(arguments)) return false;
    const Block shared(block(), instanceBlockSize);
    const DWORD listener = readBlockField(shared, listenerThreadOffset);
    handOffMessage_ = readBlockField(shared, handOffMessageOffset);
    copiedMessage_ = RegisterWindowMessageW((name + handOffSuffix).c_str());
    primaryProcess_.reset(OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE,
                                      readBlockField(shared, primaryProcessOffset)));
    // Without the primary's process the wait could not tell when it ends.
    if (!primaryProcess_ || listener == 0 || handOffMessage_ == 0) return false;
    writeArgumentBlock(arguments, ArgumentBlock(block() + argumentBlockOffset, argumentBlockSize));
    return PostThreadMessageW(listener, handOffMessage_, GetCurrentThreadId(), 0) != FALSE;
}

int SingleInstance::waitForPrimary() {
    const HANDLE primary = primaryProcess_.get();
    for (;;) {
        // Wakes for a posted message or the primary's end, whichever comes
        // first.
        MsgWaitForMultipleObjects(1, &primary, FALSE, waitSliceMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == handOffMessage_) return static_cast<int>(static_cast<DWORD>(message.wParam));
            if (message.message == copiedMessage_) releaseLock();
        }
        const DWORD state = WaitForSingleObject(primary, 0);
        if (state == WAIT_TIMEOUT) continue;
        DWORD code = 0;
        if (state != WAIT_OBJECT_0 || !GetExitCodeProcess(primary, &code)) return -1;
        return static_cast<int>(code);
    }
}

void SingleInstance::setReady(JavaVM* vm) {
    if (!service_) return;
    service_->vm.store(vm);
    SetEvent(service_->readyEvent.get());
}

void SingleInstance::releaseLock() {
    if (lockHeld_) ReleaseMutex(lock_.get());
    lockHeld_ = false;
}

void SingleInstance::stopListener() {
    if (!listenerThread_) return;
    // The first post can come before the listener has its queue.
    do {
        PostThreadMessageW(listenerThreadId_, WM_QUIT, 0, 0);
    } while (WaitForSingleObject(listenerThread_.get(), waitSliceMs) == WAIT_TIMEOUT);
    listenerThread_.reset();
    listenerContext_.reset();
}

}  // namespace zelt
