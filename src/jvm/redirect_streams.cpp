// The launch step that sends the Java program's output to the configured
// files, on the thread that created the VM, before the main class is looked up.
#include "core/launcher_app.h"
#include "jvm/stream_redirection.h"

namespace zelt {

void LauncherApp::redirectStandardStreams() {
    StreamRedirection(env_).redirect(settings_.outputFile, settings_.appendOutput, settings_.errorFile,
                                     settings_.appendError);
}

}  // namespace zelt
