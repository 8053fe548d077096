// The smallest host of a Java VM, as a baseline for the launcher's start-up
// cost: load the JVM library, create the VM with a class path on the main
// thread, call the main class's static main and destroy the VM. No settings,
// no runtime search, no splash, no JVM thread.
//
//   minimal_host [-J<vm option>]... <jvm.dll> <class path> <main class> [argument]...
//
// The main class may be given dotted or slashed. A class path of the form
// @FILE is read from FILE (ANSI text, trailing line breaks dropped): a class
// path of a few thousand jars is longer than a command line may be.
//
// Built twice: minimal_host.exe as above, and minimal_gui_host.exe with
// ZELT_BENCH_LAUNCHER_IMPORTS: a GUI-subsystem exe with the launcher's
// manifest, the launcher's DLL imports, and the launcher's first call
// (DefWindowProcW, which makes the thread a GUI thread). It does nothing else
// the launcher does, so it tells what merely being such an exe costs on this
// system apart from the launcher's own work.
//
// Exit code: 0 when main returned, 1 when it threw, 2 for a bad command line,
// 3 when the library or its entry point is missing, 4 when the VM was not
// created, 5 when the main class or method was not found; the Java program's
// own code when it calls System.exit.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jvm/session/plain/jni_api.h"


namespace {

#ifdef ZELT_BENCH_LAUNCHER_IMPORTS
// One function of every DLL the launcher imports at start (the dialogs' DLLs
// are delay-loaded), so that the loader maps and initialises the same set
// before wmain runs.
[[maybe_unused]] void* volatile launcherImports[] = {
    reinterpret_cast<void*>(&RegOpenKeyExW),
    reinterpret_cast<void*>(&GetDeviceCaps),
    reinterpret_cast<void*>(&DefWindowProcW),
};
#endif

std::string narrow(const std::wstring& text)
{
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

// The class path argument, or the contents of the file it names after "@".
bool classPathOf(const std::wstring& argument, std::string& classPath)
{
    if (argument.rfind(L"@", 0) != 0) {
        classPath = narrow(argument);
        return true;
    }
    HANDLE file = CreateFileW(argument.c_str() + 1, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) classPath.append(buffer, read);
    CloseHandle(file);
    while (!classPath.empty() && (classPath.back() == '\n' || classPath.back() == '\r')) classPath.pop_back();
    return true;
}

jobjectArray toStringArray(JNIEnv* env, const std::vector<std::wstring>& texts)
{
    jclass string = (*env)->FindClass(env, "java/lang/String");
    if (string == nullptr) return nullptr;
    jobjectArray array = (*env)->NewObjectArray(env, static_cast<jsize>(texts.size()), string, nullptr);
    for (std::size_t i = 0; array != nullptr && i < texts.size(); ++i) {
        jstring element = (*env)->NewString(env, reinterpret_cast<const jchar*>(texts[i].data()),
                                            static_cast<jsize>(texts[i].size()));
        if (element == nullptr) return nullptr;
        (*env)->SetObjectArrayElement(env, array, static_cast<jsize>(i), element);
        (*env)->DeleteLocalRef(env, element);
    }
    return array;
}

int runMain(JNIEnv* env, std::string mainClass, const std::vector<std::wstring>& arguments)
{
    for (char& c : mainClass) {
        if (c == '.') c = '/';
    }
    jclass cls = (*env)->FindClass(env, mainClass.c_str());
    jmethodID main = cls != nullptr ? (*env)->GetStaticMethodID(env, cls, "main", "([Ljava/lang/String;)V") : nullptr;
    jobjectArray args = main != nullptr ? toStringArray(env, arguments) : nullptr;
    if (args == nullptr) {
        (*env)->ExceptionDescribe(env);
        return 5;
    }
    (*env)->CallStaticVoidMethod(env, cls, main, args);
    if ((*env)->ExceptionCheck(env) == JNI_FALSE) return 0;
    (*env)->ExceptionDescribe(env);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
#ifdef ZELT_BENCH_LAUNCHER_IMPORTS
    DefWindowProcW(nullptr, 0, 0, 0);
#endif
    int next = 1;
    std::vector<std::string> options;
    for (; next < argc && std::wstring(argv[next]).rfind(L"-J", 0) == 0; ++next) options.push_back(narrow(argv[next] + 2));
    if (argc - next < 3) {
        std::fprintf(stderr, "usage: minimal_host [-J<vm option>]... <jvm.dll> <class path> <main class> [argument]...\n");
        return 2;
    }
    HMODULE library = LoadLibraryW(argv[next]);
    auto create = library != nullptr ? reinterpret_cast<JniCreateJavaVmProc>(
                                           reinterpret_cast<void*>(GetProcAddress(library, "JNI_CreateJavaVM")))
                                     : nullptr;
    if (create == nullptr) {
        std::fprintf(stderr, "minimal_host: cannot load JNI_CreateJavaVM from %ls (error %lu)\n", argv[next],
                     GetLastError());
        return 3;
    }
    std::string classPath;
    if (!classPathOf(argv[next + 1], classPath)) {
        std::fprintf(stderr, "minimal_host: cannot read the class path from %ls\n", argv[next + 1] + 1);
        return 2;
    }
    options.push_back("-Djava.class.path=" + classPath);
    std::vector<JavaVMOption> vmOptions;
    for (std::string& option : options) vmOptions.push_back(JavaVMOption{option.data(), nullptr});
    JavaVMInitArgs initArgs{};
    initArgs.version = JNI_VERSION_1_2;
    initArgs.nOptions = static_cast<jint>(vmOptions.size());
    initArgs.options = vmOptions.data();
    initArgs.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint created = create(&vm, reinterpret_cast<void**>(&env), &initArgs);
    if (created != JNI_OK) {
        std::fprintf(stderr, "minimal_host: JNI_CreateJavaVM failed with %ld\n", static_cast<long>(created));
        return 4;
    }
    std::vector<std::wstring> arguments(argv + next + 3, argv + argc);
    int code = runMain(env, narrow(argv[next + 2]), arguments);
    // Detached first, so that DestroyJavaVM waits for the program's other
    // non-daemon threads as it does for the launcher.
    (*vm)->DetachCurrentThread(vm);
    (*vm)->DestroyJavaVM(vm);
    return code;
}
