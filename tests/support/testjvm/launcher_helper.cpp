#include "launcher_helper.h"

#include <windows.h>

#include <array>
#include <optional>

#include "base/plain/jar_manifest.h"
#include "classes.h"
#include "jre/plain/runtime_version.h"
#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

constexpr const char* argumentsSignature = "([Ljava/lang/String;)V";

HMODULE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&runtimeGeneration), &module);
    return module;
}

std::optional<std::string> fileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD done = 0;
    while (ReadFile(file, buffer, sizeof buffer, &done, nullptr) && done > 0) bytes.append(buffer, done);
    CloseHandle(file);
    return bytes;
}

std::wstring cutAtBackslash(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

int readGeneration()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(ownModule(), path.data(), static_cast<DWORD>(path.size())));
    // home\bin\server\jvm.dll
    const std::wstring home = cutAtBackslash(cutAtBackslash(cutAtBackslash(path)));
    const std::optional<std::string> release = fileBytes(home + L"\\release");
    if (!release) return 0;
    const std::optional<JavaVersion> version = releaseFileVersion(*release);
    return version ? featureRelease(*version) : 0;
}

// LauncherHelper.abort: its message on standard error, then System.exit(1).
[[noreturn]] void abortLaunch(const std::string& message)
{
    reportBytes("helper.aborted", message);
    printErr("Error: " + message + "\r\n");
    systemExit(1);
}

std::string trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The jar mode of java -jar: the manifest's Main-Class, and from Java 9 on
// the attributes that the support class puts in effect.
std::string jarMainClass(const std::u16string& jar)
{
    const std::string jarText = toUtf8(jar);
    const std::optional<std::string> bytes = fileBytes(std::wstring(jar.begin(), jar.end()));
    if (!bytes) abortLaunch("Unable to access jarfile " + jarText);
    const JarManifest manifest = readJarManifest(ByteView(*bytes));
    if (manifest.outcome == JarManifestOutcome::Unreadable || manifest.outcome == JarManifestOutcome::Malformed) {
        abortLaunch("Invalid or corrupt jarfile " + jarText);
    }
    const std::string mainClass = trimmed(manifest.main.value("Main-Class").value_or(""));
    if (mainClass.empty()) abortLaunch("no main manifest attribute, in " + jarText);
    reportBytes("helper.jar.Main-Class", mainClass);
    if (runtimeGeneration() >= 9) {
        for (const char* name : {"Add-Opens", "Add-Exports", "Enable-Native-Access", "Launcher-Agent-Class"}) {
            if (const auto value = manifest.main.value(name)) reportBytes(std::string("helper.jar.") + name, *value);
        }
    }
    return mainClass;
}

// The module mode of java --module: "module/class", or the module alone,
// whose descriptor names the main class (-Dzelt.test.moduleMainClass stands
// in for the descriptor's ModuleMainClass attribute).
std::string moduleMainClass(const std::string& what)
{
    const std::size_t slash = what.find('/');
    const std::string module = what.substr(0, slash);
    reportBytes("helper.module", module);
    const std::string* root = property("jdk.module.main");
    if (root == nullptr || *root != module) abortLaunch("Module " + module + " not found");
    if (slash != std::string::npos) return what.substr(slash + 1);
    const std::string* described = property("zelt.test.moduleMainClass");
    if (described == nullptr) {
        abortLaunch("Module " + module + " does not have a ModuleMainClass attribute, use -m <module>/<main-class>");
    }
    return *described;
}

bool hasOwnConstructor(const ClassInfo* cls)
{
    for (const Method& method : cls->methods) {
        if (method.name == "<init>" && method.signature == "()V") return true;
    }
    return false;
}

struct Form {
    const char* name;
    const char* signature;
    bool isStatic;
};

// After the static main with arguments, in the order of java 21 and of the
// MainMethodFinder of later generations.
constexpr std::array<Form, 3> laterForms{{
    {"instance", argumentsSignature, false},
    {"static-noargs", "()V", true},
    {"instance-noargs", "()V", false},
}};

// LauncherHelper.validateMainMethod of the generation: the form it accepts,
// or its abort.
void chooseMainForm(ClassInfo* cls, const std::string& dotted)
{
    MainChoice& choice = mainChoice();
    if (findMethod(cls, "main", argumentsSignature, true) != nullptr) {
        choice = {true, false, nullptr};
        report("helper.mainForm", "static");
        return;
    }
    const int generation = runtimeGeneration();
    const bool later = generation >= 25 || (generation >= 21 && vm().preview);
    for (const Form& form : laterForms) {
        if (!later || findMethod(cls, "main", form.signature, form.isStatic) == nullptr) continue;
        if (!form.isStatic && !hasOwnConstructor(cls)) {
            abortLaunch("Main class " + dotted + " has no non-private zero argument constructor");
        }
        choice = {form.isStatic, form.signature != std::string_view(argumentsSignature), nullptr};
        report("helper.mainForm", form.name);
        return;
    }
    abortLaunch("Main method not found in class " + dotted +
                ", please define the main method as:\r\n   public static void main(String[] args)");
}

}  // namespace

int runtimeGeneration()
{
    static const int generation = readGeneration();
    return generation;
}

MainChoice& mainChoice()
{
    static MainChoice choice;
    return choice;
}

jvalue generationalCheckAndLoadMain(Invocation& call)
{
    Object* what = call.object(2);
    reportFlag("helper.printToStderr", call.args[0].z != 0);
    reportNumber("helper.mode", call.args[1].i);
    reportUnits("helper.name", what != nullptr ? what->chars : u"");
    if (what == nullptr) misuse("checkAndLoadMain: null name");
    std::string dotted;
    switch (call.args[1].i) {
    case 1: dotted = toModifiedUtf8(what->chars); break;
    case 2: dotted = jarMainClass(what->chars); break;
    case 3: dotted = moduleMainClass(toModifiedUtf8(what->chars)); break;
    default: abortLaunch("launch mode " + std::to_string(call.args[1].i) + " is not modelled");
    }
    std::string slashed;
    for (char c : dotted) slashed += c == '.' ? '/' : c;
    ClassInfo* cls = dotted.find('/') == std::string::npos ? lookupClass(slashed, vm().classPathSet) : nullptr;
    if (cls == nullptr) abortLaunch("Could not find or load main class " + dotted);
    reportFlag("helper.found", true);

    // Every Application subclass goes to the FX helper, main or not.
    ClassInfo* application = lookupClass("javafx/application/Application", false);
    if (application != nullptr && runtimeGeneration() >= 8 && isSubclass(cls, application)) {
        mainChoice() = {true, false, cls};
        report("helper.mainForm", "fx");
        jvalue value{};
        value.l = newLocalRef(call.thread, runtimeClass("sun/launcher/LauncherHelper$FXHelper")->mirror,
                              "checkAndLoadMain");
        return value;
    }
    chooseMainForm(cls, dotted);
    jvalue value{};
    value.l = newLocalRef(call.thread, cls->mirror, "checkAndLoadMain");
    return value;
}

}  // namespace zelt::testjvm
