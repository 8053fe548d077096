#pragma once
// The dialog that shows an uncaught exception of the Java program with its
// stack trace and lets the user ignore it or stop the program.
#include <windows.h>

#include <string>
#include <utility>

#include "jvm/session/plain/jni_api.h"
#include "win/dialog.h"

namespace zelt {

class ExceptionDialog : public Dialog {
public:
    explicit ExceptionDialog(std::wstring stackTrace) : stackTrace_(std::move(stackTrace)) {}

    // Shows the dialog of this executable's resources modally, owned by owner
    // (may be null). True unless the user chose Ignore: Stop, Esc, the close
    // box and a dialog that could not be shown all stop the program.
    bool askToStop(HWND owner);

private:
    bool onInit() override;

    std::wstring stackTrace_;
};

// Clears the pending exception and shows its stack trace in the dialog, owned
// by the calling thread's active window. True when the program is to stop;
// false after Ignore, and when no stack trace could be produced (no dialog).
bool showUncaughtException(jthrowable exception, JNIEnv* env);

}  // namespace zelt
