// The host side of testjvm_check: runs one scenario against a JVM library
// the way a launcher would, in a process of its own, and ends with 0 when the
// runtime answered as expected (or with whatever the runtime ends it with).
#include "check_host.h"

#include <windows.h>

#include <string>
#include <vector>

#include "jvm/session/plain/jni_api.h"

namespace zelt::testjvm::check {
namespace {

struct Host {
    JniCreateJavaVmProc create = nullptr;
    JniGetDefaultJavaVmInitArgsProc defaults = nullptr;
    JvmFindClassFromBootLoaderProc bootLookup = nullptr;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::wstring scenario;
    int failure = 0;  // the first failed expectation of the JVM thread
};

// Set by the scenario whose exit hook wrongly detaches from inside Java code.
JavaVM* detachingVm = nullptr;

void JNICALL exitHook(jint)
{
    if (detachingVm != nullptr) (*detachingVm)->DetachCurrentThread(detachingVm);
}
void JNICALL abortHook() {}

jstring toJavaString(JNIEnv* env, const std::u16string& text)
{
    jclass string = (*env)->FindClass(env, "java/lang/String");
    jmethodID constructor = (*env)->GetMethodID(env, string, "<init>", "([C)V");
    jcharArray chars = (*env)->NewCharArray(env, static_cast<jsize>(text.size()));
    (*env)->SetCharArrayRegion(env, chars, 0, static_cast<jsize>(text.size()),
                               reinterpret_cast<const jchar*>(text.data()));
    jstring result = static_cast<jstring>((*env)->NewObject(env, string, constructor, chars));
    (*env)->DeleteLocalRef(env, chars);
    (*env)->DeleteLocalRef(env, string);
    return result;
}

jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::u16string>& texts)
{
    jclass string = (*env)->FindClass(env, "java/lang/String");
    jobjectArray array = (*env)->NewObjectArray(env, static_cast<jsize>(texts.size()), string, nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        jstring element = toJavaString(env, texts[i]);
        (*env)->SetObjectArrayElement(env, array, static_cast<jsize>(i), element);
        (*env)->DeleteLocalRef(env, element);
    }
    return array;
}

const std::vector<std::u16string>& sampleArguments()
{
    static const std::vector<std::u16string> arguments = {
        u"plain", u"", u"with space", u"\u0391\u03B8\u03AE\u03BD\u03B1", u"\u6771\u4EAC", u"\U0001F600",
        std::u16string(1, char16_t(0xD800))};
    return arguments;
}

jint createVm(Host& host, std::vector<std::string> options)
{
    std::vector<JavaVMOption> list;
    for (std::string& option : options) list.push_back(JavaVMOption{option.data(), nullptr});
    list.push_back(JavaVMOption{const_cast<char*>("abort"), reinterpret_cast<void*>(&abortHook)});
    list.push_back(JavaVMOption{const_cast<char*>("exit"), reinterpret_cast<void*>(&exitHook)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_2;
    args.nOptions = static_cast<jint>(list.size());
    args.options = list.data();
    args.ignoreUnrecognized = JNI_FALSE;
    return host.create(&host.vm, reinterpret_cast<void**>(&host.env), &args);
}

// The main class as a launcher finds it: through the launcher helper when the
// library offers the boot loader lookup, else with FindClass.
jclass findMainClass(Host& host, const char* slashed, const char* dotted)
{
    JNIEnv* env = host.env;
    if (host.bootLookup != nullptr) {
        jclass helper = host.bootLookup(env, "sun/launcher/LauncherHelper");
        jmethodID check = helper != nullptr ? (*env)->GetStaticMethodID(env, helper, "checkAndLoadMain",
                                                                       "(ZILjava/lang/String;)Ljava/lang/Class;")
                                            : nullptr;
        if (check != nullptr) {
            jstring name = toJavaString(env, std::u16string(dotted, dotted + std::char_traits<char>::length(dotted)));
            jclass found = static_cast<jclass>((*env)->CallStaticObjectMethod(env, helper, check, JNI_TRUE, 1, name));
            if (found != nullptr) return found;
        }
        // The helper leaves its exception pending; nothing else may be called
        // before it is cleared.
        (*env)->ExceptionClear(env);
    }
    return (*env)->FindClass(env, slashed);
}

int callMain(Host& host, const char* slashed, const char* dotted, const std::vector<std::u16string>& arguments)
{
    JNIEnv* env = host.env;
    jclass cls = findMainClass(host, slashed, dotted);
    if (cls == nullptr) {
        (*env)->ExceptionDescribe(env);
        return 21;
    }
    jmethodID main = (*env)->GetStaticMethodID(env, cls, "main", "([Ljava/lang/String;)V");
    if (main == nullptr) {
        bool pending = (*env)->ExceptionCheck(env) != JNI_FALSE;
        (*env)->ExceptionDescribe(env);
        return pending ? 22 : 23;
    }
    (*env)->CallStaticVoidMethod(env, cls, main, toJavaStringArray(env, arguments));
    return 0;
}

// printStackTrace into a byte buffer and back, as the exception dialog does.
int describeRoundTrip(JNIEnv* env)
{
    jthrowable thrown = (*env)->ExceptionOccurred(env);
    if (thrown == nullptr) return 31;
    (*env)->ExceptionClear(env);
    jclass bufferClass = (*env)->FindClass(env, "java/io/ByteArrayOutputStream");
    jobject buffer = (*env)->NewObject(env, bufferClass, (*env)->GetMethodID(env, bufferClass, "<init>", "()V"));
    jclass printClass = (*env)->FindClass(env, "java/io/PrintStream");
    jobject printer = (*env)->NewObject(
        env, printClass, (*env)->GetMethodID(env, printClass, "<init>", "(Ljava/io/OutputStream;)V"), buffer);
    jclass thrownClass = (*env)->GetObjectClass(env, thrown);
    (*env)->CallVoidMethod(env, thrown, (*env)->GetMethodID(env, thrownClass, "printStackTrace", "(Ljava/io/PrintStream;)V"),
                           printer);
    jstring text = static_cast<jstring>((*env)->CallObjectMethod(
        env, buffer, (*env)->GetMethodID(env, bufferClass, "toString", "()Ljava/lang/String;")));
    const jchar* chars = (*env)->GetStringChars(env, text, nullptr);
    std::u16string trace(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>((*env)->GetStringLength(env, text)));
    (*env)->ReleaseStringChars(env, text, chars);
    std::u16string expected = u"java.lang.IllegalStateException: \u041F\u0440\u0438\u0432\u0435\u0442\r\n"
                              u"\tat zelt.test.Thrower.main(Thrower.java)\r\n";
    return trace == expected ? 0 : 32;
}

int redirectError(JNIEnv* env, const std::u16string& path)
{
    jclass fileClass = (*env)->FindClass(env, "java/io/FileOutputStream");
    jobject file = (*env)->NewObject(env, fileClass, (*env)->GetMethodID(env, fileClass, "<init>", "(Ljava/lang/String;Z)V"),
                                     toJavaString(env, path), JNI_FALSE);
    if (file == nullptr) return 41;
    jclass printClass = (*env)->FindClass(env, "java/io/PrintStream");
    jobject printer = (*env)->NewObject(
        env, printClass, (*env)->GetMethodID(env, printClass, "<init>", "(Ljava/io/OutputStream;)V"), file);
    jclass system = (*env)->FindClass(env, "java/lang/System");
    (*env)->CallStaticVoidMethod(env, system, (*env)->GetStaticMethodID(env, system, "setErr", "(Ljava/io/PrintStream;)V"),
                                 printer);
    return (*env)->ExceptionCheck(env) ? 42 : 0;
}

// The options after "options " in a scenario's name, one per blank.
std::vector<std::string> listedOptions(const std::wstring& scenario)
{
    std::vector<std::string> options;
    std::string rest(scenario.begin() + 8, scenario.end());
    for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = rest.find(' ', start);
        if (end == std::string::npos) end = rest.size();
        options.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return options;
}

template <typename Body>
DWORD WINAPI runBody(void* body)
{
    (*static_cast<Body*>(body))();
    return 0;
}

// Runs body on a thread of its own and waits for it.
template <typename Body>
void onAnotherThread(Body body)
{
    HANDLE thread = CreateThread(nullptr, 0, runBody<Body>, &body, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

// Calls of the JNI that a real VM leaves undefined; each must be stopped.
int runMisuse(Host& host)
{
    const std::wstring& s = host.scenario;
    JNIEnv* env = host.env;
    if (s == L"wrongthread") {
        onAnotherThread([env] { (*env)->FindClass(env, "java/lang/String"); });
    } else if (s == L"foreignlocal") {
        jclass string = (*env)->FindClass(env, "java/lang/String");
        JavaVM* vm = host.vm;
        onAnotherThread([vm, string] {
            JNIEnv* own = nullptr;
            (*vm)->AttachCurrentThread(vm, reinterpret_cast<void**>(&own), nullptr);
            (*own)->GetMethodID(own, string, "length", "()I");
        });
    } else if (s == L"afterdetach") {
        (*host.vm)->DetachCurrentThread(host.vm);
        (*env)->FindClass(env, "java/lang/String");
    } else if (s == L"wrongkind" || s == L"wrongresult") {
        jclass report = (*env)->FindClass(env, "zelt/test/Report");
        jmethodID main = (*env)->GetStaticMethodID(env, report, "main", "([Ljava/lang/String;)V");
        jobjectArray noArguments = toJavaStringArray(env, {});
        if (s == L"wrongkind") (*env)->CallVoidMethod(env, noArguments, main, noArguments);
        else (*env)->CallStaticIntMethod(env, report, main, noArguments);
    }
    return 54;
}

int runScenario(Host& host)
{
    const std::wstring& s = host.scenario;
    std::vector<std::string> options = {"-Djava.class.path=C:\\app\\app.jar;", "-Xmx64m"};
    if (s == L"noclasspath") options.clear();
    if (s.rfind(L"options ", 0) == 0) options = listedOptions(s);
    if (s == L"forced") options.push_back("-Dzelt.test.createResult=-7");
    jint created = createVm(host, options);
    // What the VM's creation gave is what the check looks at.
    if (s.rfind(L"options ", 0) == 0) return created;
    if (s == L"forced") return created == -7 ? 0 : 12;
    if (created != JNI_OK) return 10;
    JNIEnv* env = host.env;
    if (s == L"wrongthread" || s == L"foreignlocal" || s == L"afterdetach" || s == L"wrongkind" ||
        s == L"wrongresult")
        return runMisuse(host);

    if (s == L"report" || s == L"noboot" || s == L"noclasspath" || s == L"destroytwice" || s == L"attachafter" ||
        s == L"abandon")
        return callMain(host, "zelt/test/Report", "zelt.test.Report", sampleArguments());
    if (s == L"secondary") return callMain(host, "zelt/test/ReportInt", "zelt.test.ReportInt", {});
    if (s == L"exit3") return callMain(host, "zelt/test/Exit3", "zelt.test.Exit3", {});
    if (s == L"linger") return callMain(host, "zelt/test/Linger", "zelt.test.Linger", {});
    if (s == L"nomain") return callMain(host, "zelt/test/NoMain", "zelt.test.NoMain", {});
    if (s == L"nomainquiet") return callMain(host, "zelt/test/NoMainQuiet", "zelt.test.NoMainQuiet", {});
    if (s == L"thrower") return callMain(host, "zelt/test/Thrower", "zelt.test.Thrower", {u"x"});
    if (s == L"describe") {
        int code = callMain(host, "zelt/test/Thrower", "zelt.test.Thrower", {u"\u041F\u0440\u0438\u0432\u0435\u0442"});
        return code != 0 ? code : describeRoundTrip(env);
    }
    if (s == L"redirect") {
        wchar_t path[MAX_PATH];
        GetEnvironmentVariableW(L"ZELT_CHECK_ERR_FILE", path, MAX_PATH);
        std::wstring wide(path);
        int code = redirectError(env, std::u16string(wide.begin(), wide.end()));
        if (code != 0) return code;
        (*env)->FindClass(env, "zelt/test/Missing");
        (*env)->ExceptionDescribe(env);
        return 0;
    }
    if (s == L"pending") {
        (*env)->FindClass(env, "zelt/test/Missing");
        (*env)->FindClass(env, "java/lang/String");
        return 53;
    }
    if (s == L"detachinjava") {
        detachingVm = host.vm;
        return callMain(host, "zelt/test/Exit3", "zelt.test.Exit3", {});
    }
    if (s == L"trap") {
        (*env)->NewByteArray(env, 4);
        return 51;
    }
    if (s == L"misuse") {
        jclass cls = (*env)->FindClass(env, "java/lang/String");
        (*env)->DeleteLocalRef(env, cls);
        (*env)->DeleteLocalRef(env, cls);
        return 52;
    }
    return 99;
}

DWORD WINAPI jvmThread(void* parameter)
{
    Host& host = *static_cast<Host*>(parameter);
    int code = runScenario(host);
    // Every path detaches, as a launcher must, except the one that shows what
    // a VM makes of a thread that does not.
    if (host.vm != nullptr && host.scenario != L"abandon" && (*host.vm)->DetachCurrentThread(host.vm) != JNI_OK &&
        code == 0) {
        code = 60;
    }
    return static_cast<DWORD>(code);
}

// A worker that attaches itself, as a second start of a single-instance
// application is served, and calls the int form of secondaryMain.
DWORD WINAPI secondaryWorker(void* parameter)
{
    Host& host = *static_cast<Host*>(parameter);
    JNIEnv* env = nullptr;
    if ((*host.vm)->AttachCurrentThread(host.vm, reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return 70;
    jclass cls = (*env)->FindClass(env, "zelt/test/ReportInt");
    jmethodID method = (*env)->GetStaticMethodID(env, cls, "secondaryMain", "([Ljava/lang/String;)I");
    jint result = (*env)->CallStaticIntMethod(env, cls, method, toJavaStringArray(env, {u"a", u"b c"}));
    (*host.vm)->DetachCurrentThread(host.vm);
    return result == 42 ? 0 : 71;
}

}  // namespace

int runHost(const std::wstring& library, const std::wstring& scenario)
{
    HMODULE module = LoadLibraryW(library.c_str());
    if (module == nullptr) return 2;
    Host host;
    host.scenario = scenario;
    host.create = reinterpret_cast<JniCreateJavaVmProc>(reinterpret_cast<void*>(GetProcAddress(module, "JNI_CreateJavaVM")));
    host.defaults = reinterpret_cast<JniGetDefaultJavaVmInitArgsProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "JNI_GetDefaultJavaVMInitArgs")));
    host.bootLookup = reinterpret_cast<JvmFindClassFromBootLoaderProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "JVM_FindClassFromBootLoader")));
    if (host.create == nullptr || host.defaults == nullptr) return 3;

    JDK1_1InitArgs defaults{};
    defaults.version = JNI_VERSION_1_1;
    host.defaults(&defaults);
    DWORD stack = defaults.javaStackSize > 0 ? static_cast<DWORD>(defaults.javaStackSize) : 0;

    HANDLE thread = CreateThread(nullptr, stack, jvmThread, &host, 0, nullptr);
    if (thread == nullptr) return 4;
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    if (scenario == L"secondary" && code == 0) {
        HANDLE worker = CreateThread(nullptr, 0, secondaryWorker, &host, 0, nullptr);
        WaitForSingleObject(worker, INFINITE);
        GetExitCodeThread(worker, &code);
        CloseHandle(worker);
    }
    if (host.vm != nullptr && (*host.vm)->DestroyJavaVM(host.vm) != JNI_OK) return 5;
    if (scenario == L"destroytwice") (*host.vm)->DestroyJavaVM(host.vm);
    if (scenario == L"attachafter") {
        JNIEnv* env = nullptr;
        (*host.vm)->AttachCurrentThread(host.vm, reinterpret_cast<void**>(&env), nullptr);
    }
    return static_cast<int>(code);
}

}  // namespace zelt::testjvm::check
