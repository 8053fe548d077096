#pragma once
// The primary's side of a hand-off: the listener that takes each second
// start's request and one worker per request that calls the main class's
// secondaryMain and answers the waiting secondary.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/plain/text.h"
#include "instance/plain/instance_block.h"
#include "jvm/session/plain/jni_api.h"
#include "win/unique_handle.h"

namespace zelt {

// The answer a secondary gets when its request cannot be served: it ends
// with -1 at once instead of waiting for the primary's end.
inline constexpr std::int32_t unservedHandOff = -1;

// What the workers share. Workers outlive nothing they need: each holds the
// service, so the ready event stays valid for a worker that still waits
// while the launcher shuts down.
struct HandOffService {
    UniqueHandle readyEvent;
    std::atomic<JavaVM*> vm{nullptr};
    std::wstring mainClass;  // as the program names it
    // The IBM keep-alive: a worker thread ends still attached.
    bool keepAttached = false;
    UINT handOffMessage = 0;
    // Tells a secondary that its arguments were copied, so that the next
    // one may write the block.
    UINT copiedMessage = 0;
};

struct ListenerContext {
    std::shared_ptr<HandOffService> service;
    std::span<const std::uint8_t, instanceBlockSize> block;  // valid while the listener runs
    HANDLE queueReady = nullptr;          // set once the listener can take thread messages
};

// Loops on the thread's messages until WM_QUIT; argument a ListenerContext
// that outlives the thread.
DWORD WINAPI listenerThreadMain(void* context);

}  // namespace zelt
