#include "instance/single_instance.h"

#include "instance/hand_off.h"
#include "instance/plain/instance_block.h"
#include "win/process_image.h"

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

constexpr wchar_t reportPrefix[] = L"Single instance: ";

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() { close(); }

void SingleInstance::close() {
    stopListener();
    memory_.close();
    service_.reset();
    releaseLock();
}

bool SingleInstance::setup(const std::wstring& executablePath, const TextList& arguments,
                           const std::wstring& mainClass, bool keepWorkersAttached, std::function<void()> waiting) {
    waiting_ = std::move(waiting);
    const std::wstring name = instanceNameOf(executablePath);
    takeLock(name);
    const SharedMemory::Opening opening = memory_.open(name, instanceBlockSize);
    if (opening == SharedMemory::Opening::Failed) {
        note(L"off: the shared block could not be made (error " + std::to_wstring(memory_.error()) + L").");
        releaseLock();
        return true;
    }
    active_ = true;
    primary_ = opening == SharedMemory::Opening::Created;
    if (primary_) {
        if (publish(name, mainClass, keepWorkersAttached)) {
            note(L"this start is the first; later starts hand their arguments to it.");
        } else {
            note(L"off: this start could not get ready to serve later starts.");
            turnOff();
        }
        releaseLock();
        return true;
    }
    if (const std::wstring reason = distrust(); !reason.empty()) {
        note(L"off for this start: the shared block \"" + name + L"\" was not made by a start of this application (" +
             reason + L").");
        turnOff();
        return true;
    }
    return handOver(name, arguments);
}

void SingleInstance::takeLock(const std::wstring& name) {
    lock_.reset(CreateMutexW(nullptr, FALSE, (name + handOffSuffix).c_str()));
    if (!lock_) return;
    DWORD waited = WaitForSingleObject(lock_.get(), 0);
    if (waited == WAIT_TIMEOUT) {
        noteWait(L"another start holds the hand-off lock; waiting for it (at most " +
                 std::to_wstring(lockTimeoutMs / 1000) + L" s).");
        waited = WaitForSingleObject(lock_.get(), lockTimeoutMs);
        if (waited == WAIT_TIMEOUT) note(L"the hand-off lock was not released in time; going on without it.");
    }
    // An abandoned lock is ours now; the block it guarded is rewritten by
    // whoever writes next.
    lockHeld_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void SingleInstance::turnOff() {
    // A block left behind would turn later starts into secondaries of a
    // primary that serves nobody.
    close();
    active_ = false;
}

std::wstring SingleInstance::distrust() {
    if (!memory_.ownedByUser()) return L"its owner is not this user";
    if (!memory_.committed(instanceBlockSize)) {
        return L"it is not " + std::to_wstring(instanceBlockSize) + L" bytes of committed memory";
    }
    const InstanceBlock shared = block();
    const DWORD process = readBlockField(shared, primaryProcessOffset);
    const std::wstring named = L"the process it names, " + std::to_wstring(process) + L", ";
    primaryProcess_.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, process));
    if (!primaryProcess_) return named + L"cannot be opened";
    if (!runSameImage(GetCurrentProcess(), primaryProcess_.get())) return named + L"runs another program";
    // A primary publishes every field before it lets anyone read them.
    if (readBlockField(shared, listenerThreadOffset) == 0 || readBlockField(shared, handOffMessageOffset) == 0) {
        return L"it names no listener";
    }
    return {};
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

    const InstanceBlock shared = block();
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
    const InstanceBlock shared = block();
    const DWORD listener = readBlockField(shared, listenerThreadOffset);
    handOffMessage_ = readBlockField(shared, handOffMessageOffset);
    copiedMessage_ = RegisterWindowMessageW((name + handOffSuffix).c_str());
    writeArgumentBlock(arguments, shared.subspan<argumentBlockOffset, argumentBlockSize>());
    if (!PostThreadMessageW(listener, handOffMessage_, GetCurrentThreadId(), 0)) return false;
    noteWait(L"a later start: the arguments went to the running start, process " +
             std::to_wstring(GetProcessId(primaryProcess_.get())) + L"; waiting for its answer.");
    return true;
}

int SingleInstance::waitForPrimary() {
    const HANDLE primary = primaryProcess_.get();
    for (;;) {
        // Wakes for a posted message or the primary's end, whichever comes
        // first.
        MsgWaitForMultipleObjects(1, &primary, FALSE, waitSliceMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == handOffMessage_) {
                const auto answer = static_cast<int>(static_cast<DWORD>(message.wParam));
                noteWait(L"the running start answered " + std::to_wstring(answer) + L".");
                return answer;
            }
            if (message.message == copiedMessage_) {
                releaseLock();
                noteWait(L"the running start took the arguments.");
            }
        }
        const DWORD state = WaitForSingleObject(primary, 0);
        if (state == WAIT_TIMEOUT) continue;
        DWORD code = 0;
        if (state != WAIT_OBJECT_0 || !GetExitCodeProcess(primary, &code)) {
            noteWait(L"the running start's state cannot be queried.");
            return -1;
        }
        noteWait(L"the running start ended with exit code " + std::to_wstring(static_cast<int>(code)) +
                 L" before it answered.");
        return static_cast<int>(code);
    }
}

void SingleInstance::setReady(JavaVM* vm) {
    if (!service_) return;
    service_->vm.store(vm);
    SetEvent(service_->readyEvent.get());
}

void SingleInstance::forgetVm() {
    if (service_) service_->vm.store(nullptr);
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

void SingleInstance::note(std::wstring line) { reportLines_.push_back(reportPrefix + line); }

void SingleInstance::noteWait(std::wstring line) {
    note(std::move(line));
    if (waiting_) waiting_();
}

}  // namespace zelt
