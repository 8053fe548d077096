#include "jvm/stream_redirection.h"

#include <optional>

#include "win/environment.h"
#include "win/folders.h"
#include "jvm/java_strings.h"
#include "jvm/local_ref.h"
#include "jvm/timestamp_pattern.h"

namespace zelt {
namespace {

// The formatting writes into buffers of this size, terminator included.
constexpr int formatBufferSize = static_cast<int>(longestExpandedPattern) + 1;

SYSTEMTIME toSystemTime(const LaunchTime& time) {
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(time.year);
    result.wMonth = static_cast<WORD>(time.month);
    result.wDay = static_cast<WORD>(time.day);
    result.wHour = static_cast<WORD>(time.hour);
    result.wMinute = static_cast<WORD>(time.minute);
    result.wSecond = static_cast<WORD>(time.second);
    result.wMilliseconds = static_cast<WORD>(time.milliseconds);
    // The date formatting works the day of the week out itself.
    return result;
}

using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

PictureFormat pictureFormat(FormatFunction format, const SYSTEMTIME& time) {
    return [format, &time](std::wstring_view picture) -> std::optional<std::wstring> {
        const std::wstring terminated(picture);
        std::wstring result(formatBufferSize, L'\0');
        const int length = format(LOCALE_USER_DEFAULT, 0, &time, terminated.c_str(), result.data(), formatBufferSize);
        if (length <= 0) return std::nullopt;
        result.resize(static_cast<std::size_t>(length) - 1);
        return result;
    };
}

}  // namespace

SYSTEMTIME launchTime() {
    if (const std::optional<std::wstring> fixed = environmentVariable(fixedLaunchTimeVariable)) {
        if (const std::optional<LaunchTime> time = parseLaunchTime(*fixed)) return toSystemTime(*time);
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

void expandTimestamp(std::wstring& name, const SYSTEMTIME& time) {
    name = expandTimestamp(name, time.wMilliseconds, pictureFormat(&GetTimeFormatW, time),
                           pictureFormat(&GetDateFormatW, time));
}

void StreamRedirection::redirect(std::wstring& outputFile, bool appendOutput, std::wstring& errorFile,
                                 bool appendError) {
    const bool stamped = outputFile.find(L'%') != std::wstring::npos || errorFile.find(L'%') != std::wstring::npos;
    if (stamped) {
        const SYSTEMTIME time = launchTime();
        for (std::wstring* name : {&outputFile, &errorFile}) {
            if (name->find(L'%') != std::wstring::npos) expandTimestamp(*name, time);
        }
    }
    const struct {
        const std::wstring& name;
        bool append;
        Stream which;
    } streams[] = {{outputFile, appendOutput, Stream::output}, {errorFile, appendError, Stream::error}};
    for (const auto& stream : streams) {
        if (stream.name.empty()) continue;
        // A pending exception would make every later JNI call fail; it goes
        // to the Java standard error in force.
        if (!redirectStream(stream.name, stream.append, stream.which) && (*env_)->ExceptionCheck(env_)) {
            (*env_)->ExceptionDescribe(env_);
        }
    }
}

bool StreamRedirection::redirectStream(const std::wstring& name, bool append, Stream which) {
    // Informative only: opening the file tells whether it worked.
    ensureParentFolders(name);
    const auto javaName = makeLocalRef(env_, toJavaString(name, env_));
    if (!javaName) return false;

    const auto fileClass = makeLocalRef(env_, (*env_)->FindClass(env_, "java/io/FileOutputStream"));
    if (!fileClass) return false;
    const jmethodID openFile = (*env_)->GetMethodID(env_, fileClass.get(), "<init>", "(Ljava/lang/String;Z)V");
    if (openFile == nullptr) return false;
    const jboolean appendFlag = append ? JNI_TRUE : JNI_FALSE;
    const auto file =
        makeLocalRef(env_, (*env_)->NewObject(env_, fileClass.get(), openFile, javaName.get(), appendFlag));
    if (!file) return false;

    const auto printClass = makeLocalRef(env_, (*env_)->FindClass(env_, "java/io/PrintStream"));
    if (!printClass) return false;
    const jmethodID wrap = (*env_)->GetMethodID(env_, printClass.get(), "<init>", "(Ljava/io/OutputStream;)V");
    if (wrap == nullptr) return false;
    const auto printer = makeLocalRef(env_, (*env_)->NewObject(env_, printClass.get(), wrap, file.get()));
    if (!printer) return false;

    const auto system = makeLocalRef(env_, (*env_)->FindClass(env_, "java/lang/System"));
    if (!system) return false;
    const char* setter = which == Stream::output ? "setOut" : "setErr";
    const jmethodID install = (*env_)->GetStaticMethodID(env_, system.get(), setter, "(Ljava/io/PrintStream;)V");
    if (install == nullptr) return false;
    (*env_)->CallStaticVoidMethod(env_, system.get(), install, printer.get());
    return !(*env_)->ExceptionCheck(env_);
}

}  // namespace zelt
