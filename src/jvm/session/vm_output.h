#pragma once
// The VM's own output (its vfprintf hook): collected while the VM is being
// created, so that a refusal to start can show the VM's reasons, and passed
// on unchanged afterwards, to the "Error File" when the program appends to
// it, otherwise to standard error.
#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

#include "jvm/session/plain/jni_api.h"
#include "jvm/session/plain/vm_output_log.h"
#include "win/unique_handle.h"

namespace zelt {

class VmOutput {
public:
    // Becomes the receiver of the hook: the VM hands it no context, so one
    // object per process receives it, the one of the launch's VM.
    VmOutput();
    VmOutput(const VmOutput&) = delete;
    VmOutput& operator=(const VmOutput&) = delete;
    ~VmOutput();

    // The function the VM is given as its "vfprintf" option.
    static jint JNICALL hook(FILE* stream, const char* format, va_list arguments);

    // The VM exists: what it wrote while it started and what it writes from
    // now on go on to errorFile when the program's standard error appends
    // to it, otherwise to the process's standard error.
    void passOn(const std::wstring& errorFile, bool appendError);

    const VmOutputLog& log() const { return log_; }

private:
    void take(std::string_view text);
    HANDLE target() const;

    VmOutputLog log_;
    std::atomic<bool> passing_{false};
    UniqueHandle errorFile_;
};

}  // namespace zelt
