#pragma once
// The application's class-data archive on disk, in the user's local
// application-data folder: one per runtime and application, named after
// what makes it valid, written by the VM at its end. HotSpot writes it in
// place with its header last and, on 17, crashes on a truncated one, so the
// launcher records the size the VM left once the VM has ended, and maps an
// archive only while it still has it. A lock beside it, held by the start
// that lets the VM write it, keeps a second start out meanwhile.
#include <string>

#include "base/plain/text.h"
#include "config/plain/launch_plan.h"
#include "jvm/command/plain/class_data_sharing.h"
#include "report/startup_report.h"
#include "win/unique_handle.h"

namespace zelt {

// What the archive needs to know of the launch.
struct ClassDataSources {
    const VmSettings& vm;
    const std::wstring& jvmLibraryPath;
    int feature = 0;
    bool elevatedStart = false;
    // Every option the VM gets besides the launcher's own, in order.
    const TextList& options;
    // As the VM gets it, entries ending with ";".
    const std::wstring& classPath;
};

class ClassDataArchive {
public:
    ClassDataArchive() = default;

    // Decides what the VM is told, notes it in the report, prepares the
    // folder and, when the VM is to write the archive, takes the lock.
    // The options to pass, empty for none.
    TextList prepare(const ClassDataSources& sources, StartupReport& report);

    // The VM has ended (or the program is ending the process): the archive
    // it wrote is recorded as complete and the lock goes. Once; nothing when
    // this start let the VM write nothing.
    void recordWritten();

private:
    // Fills in what the disk says; the archive's path, empty when there is
    // none to name. `variables`: "NAME=value" of those the VM reads itself.
    std::wstring inspect(const ClassDataSources& sources, const TextList& variables, SharingInputs& inputs);

    std::wstring archive_;
    UniqueHandle lock_;
};

}  // namespace zelt
