#include "jvm/session/vm_session.h"

#include <array>

#include "base/plain/message_format.h"
#include "jvm/session/stream_redirection.h"
#include "resource_ids.h"
#include "win/narrow_text.h"
#include "win/string_table.h"

namespace zelt {
namespace {

// The session whose program is running: the VM's hooks take no argument to
// find it by. One VM per process.
std::atomic<VmSession*> watchedSession{nullptr};

// The VM calls this when the Java program aborts; returning lets it finish
// the job itself.
void JNICALL abortHook() {}

// Enough for a VM's reason and its closing "Could not create the Java
// Virtual Machine"; the report has them all.
constexpr std::size_t vmLinesShown = 6;

struct CreationFailure {
    jint result;
    unsigned reasonText;
};

constexpr std::array<CreationFailure, 6> creationFailures{{
    {JNI_ERR, IDS_REASON_UNKNOWN},
    {JNI_EDETACHED, IDS_REASON_DETACHED},
    {JNI_EVERSION, IDS_REASON_VERSION},
    {JNI_ENOMEM, IDS_REASON_NO_MEMORY},
    {JNI_EEXIST, IDS_REASON_EXISTS},
    {JNI_EINVAL, IDS_REASON_INVALID},
}};

std::wstring creationFailureReason(jint result) {
    for (const CreationFailure& failure : creationFailures) {
        if (failure.result == result) return loadStringTableText(failure.reasonText);
    }
    return {};
}

}  // namespace

// The VM calls this when the Java program exits; returning lets it end the
// process with the code.
void JNICALL exitHook(jint code) {
    VmSession* session = watchedSession.load();
    if (session == nullptr || session->launcherExits_ || !session->exits_) return;
    session->exits_(code);
}

void VmSession::watchExit(const MainHooks& hooks) {
    exits_ = hooks.exits;
    watchedSession.store(this);
}

bool VmSession::create(const JvmLibrary& library, std::vector<std::string>& options) {
    library_ = &library;
    std::vector<JavaVMOption> vmOptions;
    vmOptions.reserve(options.size() + 3);
    for (std::string& option : options) vmOptions.push_back({option.data(), nullptr});
    char vfprintfOption[] = "vfprintf";
    char abortOption[] = "abort";
    char exitOption[] = "exit";
    vmOptions.push_back({vfprintfOption, reinterpret_cast<void*>(&VmOutput::hook)});
    vmOptions.push_back({abortOption, reinterpret_cast<void*>(&abortHook)});
    vmOptions.push_back({exitOption, reinterpret_cast<void*>(&exitHook)});

    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_2;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    arguments.ignoreUnrecognized = JNI_FALSE;

    {
        const auto timer = report_.phase(L"creating the VM");
        creation_ = library.createJavaVm(&vm_, &env_, &arguments);
    }
    report_.note([&] {
        return L"VM creation: " + (creation_ == JNI_OK ? std::wstring(L"done") : creationFailureReason(creation_));
    });
    report_.note([&] {
        TextList lines;
        for (const std::string& line : output_.log().lines()) lines.push_back(L"VM said: " + fromAnsi(line));
        return lines;
    });
    return creation_ == JNI_OK;
}

void VmSession::showCreationFailure() const {
    std::wstring text = formatMessage(loadStringTableText(IDS_JNI_EXCEPTION),
                                      {loadStringTableText(IDS_VM_NOT_CREATED), creationFailureReason(creation_)});
    // The VM's own reasons, under ours: the last few lines say what it
    // refused ("Invalid maximum heap size", "Unrecognized VM option").
    const std::vector<std::string> said = output_.log().lastLines(vmLinesShown);
    if (!said.empty()) text += L"\n";
    for (const std::string& line : said) text += fromAnsi(line) + L"\n";
    errors_.show(text);
}

void VmSession::redirectStreams(OutputFiles& files) {
    StreamRedirection(env_).redirect(files.outputFile, files.appendOutput, files.errorFile, files.appendError);
    output_.passOn(files.errorFile, files.appendError);
}

bool VmSession::destroy() {
    if (vm_ == nullptr) return false;
    (*vm_)->DestroyJavaVM(vm_);
    vm_ = nullptr;
    return true;
}

}  // namespace zelt
