#pragma once
// A launch under the service manager: the status it reports from the first
// moment to the last, and the stop that ends the Java program the way the
// java command ends it on Ctrl+C.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "config/plain/launch_plan.h"
#include "jvm/session/plain/jni_api.h"
#include "win/error_box.h"
#include "win/service_status.h"
#include "win/unique_handle.h"

namespace zelt {

class ServiceRun {
public:
    // name: the service's, as the manager started it.
    explicit ServiceRun(std::wstring name) : name_(std::move(name)) {}
    ServiceRun(const ServiceRun&) = delete;
    ServiceRun& operator=(const ServiceRun&) = delete;

    // Registers with the manager and reports the start; false when the
    // manager refuses (nothing can be reported then).
    bool connect();
    const std::wstring& name() const { return name_; }

    // The start goes on: another checkpoint.
    void progress();
    // Just before main: running, and a stop ends the program in the VM as
    // the settings say, within their stop time.
    void programStarts(JavaVM* vm, const ServiceSettings& settings, const ErrorBox& errors);
    // The program ends the process (System.exit, or the stop's exit) with
    // this code; its shutdown hooks have run.
    void programExits(int code) { ended(code); }
    // The VM is destroyed: a stop from now on has no program to end, and
    // waits for the launch's end.
    void vmDestroyed();
    // The launch ended with the launcher's exit code: the last thing this
    // process does.
    void launchEnds(int code) { ended(code); }

private:
    void ended(int code);
    void requestStop();
    static DWORD WINAPI stopThread(void* run);
    static DWORD WINAPI exitThread(void* run);
    // The program did not end in time: told, reported and ended.
    void endAfterTimeout();

    const std::wstring name_;
    ServiceStatus status_;
    // Held from the stop's attach to the process's end, so that the VM is
    // not destroyed under the stop's thread.
    std::mutex vmLock_;
    JavaVM* vm_ = nullptr;
    std::atomic<bool> started_{false};
    std::uint32_t stopTimeoutMs_ = 20000;
    std::wstring stopClass_;
    std::wstring stopMethod_;
    const ErrorBox* errors_ = nullptr;
    std::atomic<bool> stopping_{false};
    // Set once STOPPED is reported, for a stop that waits for it.
    UniqueHandle ended_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

}  // namespace zelt
