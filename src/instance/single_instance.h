#pragma once
// Single instance: the first start of an executable is its primary; every
// later start (same path, same logon session) hands its arguments over and
// ends with the primary's answer. The objects are named after the
// executable's path and live in the session's local namespace.
//
// The block has one argument area, so hand-offs are serialised by a named
// mutex: a start takes it before it creates or opens the block; a primary
// holds it until its fields are published and its listener takes messages,
// a secondary until the listener has copied its arguments. A secondary that
// starts while the primary is still publishing therefore waits rather than
// finding zeros.
//
// Any process of the session can create the block first. A start uses a
// block it did not create only when this user owns it, it is committed
// memory, and the process it names runs this same executable; otherwise it
// runs as if single instance were off.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "base/plain/text.h"
#include "instance/plain/instance_block.h"
#include "jvm/session/plain/jni_api.h"
#include "win/shared_memory.h"
#include "win/unique_handle.h"

namespace zelt {

struct HandOffService;
struct ListenerContext;

class SingleInstance {
public:
    SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // Stops the listener and closes the shared objects; the shutdown's step
    // after the VM is gone.
    void close();

    // Becomes the primary or hands the arguments to it. False when this start
    // is a secondary that cannot hand over (arguments too long for the block,
    // no primary to post to): the process then ends with -1. A failure to
    // create the objects, or a block that cannot be trusted, leaves single
    // instance off. `waiting` is called, on this thread, each time a wait
    // begins or moves on, so that the start-up report can be written then.
    bool setup(const std::wstring& executablePath, const TextList& arguments, const std::wstring& mainClass,
               bool keepWorkersAttached, std::function<void()> waiting);

    bool isSecondary() const { return active_ && !primary_; }

    // Primary: from now on requests are served on the VM.
    void setReady(JavaVM* vm);
    // Primary: the VM has been destroyed; a request that comes now is
    // answered -1 at once.
    void forgetVm();

    // Secondary: the primary's answer, or the primary's exit code when it
    // ends first; -1 when its state cannot be queried.
    int waitForPrimary();

    // What this start decided and waited for, for the start-up report.
    const TextList& reportLines() const { return reportLines_; }

private:
    InstanceBlock block() const { return memory_.bytes().first<instanceBlockSize>(); }
    void takeLock(const std::wstring& name);
    void turnOff();
    // Why the block that another process made cannot be used; empty when it
    // can. Opens the primary's process on the way.
    std::wstring distrust();
    bool publish(const std::wstring& name, const std::wstring& mainClass, bool keepWorkersAttached);
    bool handOver(const std::wstring& name, const TextList& arguments);
    void releaseLock();
    void stopListener();
    void note(std::wstring line);
    void noteWait(std::wstring line);

    UniqueHandle lock_;
    bool lockHeld_ = false;
    SharedMemory memory_;
    bool active_ = false;
    bool primary_ = false;
    std::shared_ptr<HandOffService> service_;
    std::unique_ptr<ListenerContext> listenerContext_;
    UniqueHandle listenerThread_;
    DWORD listenerThreadId_ = 0;
    UniqueHandle primaryProcess_;
    UINT handOffMessage_ = 0;
    UINT copiedMessage_ = 0;
    TextList reportLines_;
    std::function<void()> waiting_;
};

}  // namespace zelt
