#include "options.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace zelt::testjvm {
namespace {

constexpr std::uint64_t K = 1024;
constexpr std::uint64_t M = K * K;
constexpr std::uint64_t G = M * K;
// size_t's largest value, in the build of the runtime (HotSpot's max_uintx).
constexpr std::uint64_t largestSize = std::numeric_limits<std::size_t>::max();
// ThreadStackSize is at most 1M kilobytes.
constexpr std::uint64_t largestStackSize = G;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string line(std::string_view text) { return std::string(text) + "\n"; }

OptionVerdict refused(jint result, std::string output) { return {result, std::move(output)}; }

// -X options that take no value, each matched whole.
constexpr std::string_view plainXOptions[] = {
    "-Xnoclassgc", "-Xbatch",    "-Xrs",        "-Xprof",   "-Xinternalversion", "-Xint",
    "-Xmixed",     "-Xcomp",     "-Xshare:dump", "-Xshare:on", "-Xshare:auto",   "-Xshare:off",
    "-Xdebug",     "-Xnoagent",  "-native",     "--enable-preview", "-Xcheck:jni"};

// Options whose value HotSpot takes as it comes.
constexpr std::string_view prefixOptions[] = {
    "-verbose",        "-Xbootclasspath/a:", "-Xrun",           "--add-reads=",       "--add-exports=",
    "--add-opens=",    "--add-modules=",     "--enable-native-access=", "--limit-modules=", "--module-path=",
    "--upgrade-module-path=", "--illegal-access=", "-agentlib:",  "-agentpath:",        "-javaagent:",
    "-Xloggc:",        "-D"};

constexpr std::string_view userAssertionOptions[] = {"-ea", "-enableassertions", "-da", "-disableassertions"};
constexpr std::string_view systemAssertionOptions[] = {"-esa", "-enablesystemassertions", "-dsa",
                                                       "-disablesystemassertions"};

// -ea and its kin take an optional ":package" or ":class".
bool isAssertionOption(std::string_view option) {
    for (std::string_view name : userAssertionOptions) {
        if (startsWith(option, name) && (option.size() == name.size() || option[name.size()] == ':')) return true;
    }
    for (std::string_view name : systemAssertionOptions) {
        if (option == name) return true;
    }
    return false;
}

enum class FlagType { Bool, Integer, Double, Text, Obsolete };

struct Flag {
    std::string_view name;
    FlagType type;
    std::string_view removedIn = {};  // Obsolete: the release that removed it
};

// A few -XX flags of a current HotSpot, each with its type; enough for the
// options applications pass. Any other name is unknown.
constexpr Flag flags[] = {
    {"UseG1GC", FlagType::Bool},
    {"UseParallelGC", FlagType::Bool},
    {"UseSerialGC", FlagType::Bool},
    {"UseZGC", FlagType::Bool},
    {"UseStringDeduplication", FlagType::Bool},
    {"HeapDumpOnOutOfMemoryError", FlagType::Bool},
    {"ExitOnOutOfMemoryError", FlagType::Bool},
    {"CrashOnOutOfMemoryError", FlagType::Bool},
    {"UseCompressedOops", FlagType::Bool},
    {"UseCompressedClassPointers", FlagType::Bool},
    {"AlwaysPreTouch", FlagType::Bool},
    {"DisableExplicitGC", FlagType::Bool},
    {"PrintCommandLineFlags", FlagType::Bool},
    {"PrintFlagsFinal", FlagType::Bool},
    {"UnlockDiagnosticVMOptions", FlagType::Bool},
    {"UnlockExperimentalVMOptions", FlagType::Bool},
    {"IgnoreUnrecognizedVMOptions", FlagType::Bool},
    {"UseContainerSupport", FlagType::Bool},
    {"TieredCompilation", FlagType::Bool},
    {"UseLargePages", FlagType::Bool},
    {"DisableAttachMechanism", FlagType::Bool},
    {"ShowCodeDetailsInExceptionMessages", FlagType::Bool},
    {"OmitStackTraceInFastThrow", FlagType::Bool},
    {"MaxMetaspaceSize", FlagType::Integer},
    {"MetaspaceSize", FlagType::Integer},
    {"MaxDirectMemorySize", FlagType::Integer},
    {"InitialHeapSize", FlagType::Integer},
    {"MaxNewSize", FlagType::Integer},
    {"NewSize", FlagType::Integer},
    {"NewRatio", FlagType::Integer},
    {"SurvivorRatio", FlagType::Integer},
    {"ThreadStackSize", FlagType::Integer},
    {"ParallelGCThreads", FlagType::Integer},
    {"ConcGCThreads", FlagType::Integer},
    {"MaxGCPauseMillis", FlagType::Integer},
    {"CICompilerCount", FlagType::Integer},
    {"MaxJavaStackTraceDepth", FlagType::Integer},
    {"MaxTenuringThreshold", FlagType::Integer},
    {"MaxRAMPercentage", FlagType::Double},
    {"InitialRAMPercentage", FlagType::Double},
    {"MinRAMPercentage", FlagType::Double},
    {"HeapDumpPath", FlagType::Text},
    {"ErrorFile", FlagType::Text},
    {"OnOutOfMemoryError", FlagType::Text},
    // Class-data sharing; the generations that know them are class_data's.
    {"SharedArchiveFile", FlagType::Text},
    {"ArchiveClassesAtExit", FlagType::Text},
    {"AutoCreateSharedArchive", FlagType::Bool},
    // Accepted with a warning: HotSpot ignores them.
    {"MaxPermSize", FlagType::Obsolete, "8.0"},
    {"PermSize", FlagType::Obsolete, "8.0"},
};

const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : flags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

bool isNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return memorySize(text).has_value();
}

bool isDouble(std::string_view text) {
    if (text.empty()) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    std::strtod(copy.c_str(), &end);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool isValidValue(FlagType type, std::string_view value) {
    switch (type) {
    case FlagType::Integer: return isNumber(value);
    case FlagType::Double: return isDouble(value);
    case FlagType::Text: return true;
    case FlagType::Bool:
    case FlagType::Obsolete: return false;
    }
    return false;
}

// -XX:<argument>, as process_argument takes it: +Name or -Name for a switch,
// Name=value for the others.
OptionVerdict checkFlag(std::string_view argument, bool ignoreUnrecognized, HeapSizes& heap) {
    const bool plusMinus = !argument.empty() && (argument.front() == '+' || argument.front() == '-');
    const std::string_view name = plusMinus ? argument.substr(1) : argument;
    const std::size_t equals = name.find('=');
    const std::string_view flagName = name.substr(0, equals);
    const Flag* flag = findFlag(flagName);
    if (flag == nullptr) {
        // "-XX:#+Verbose" is an option "commented out".
        if (ignoreUnrecognized || startsWith(argument, "#")) return {};
        return refused(JNI_EINVAL, line("Unrecognized VM option '" + std::string(name) + "'"));
    }
    if (flag->type == FlagType::Obsolete) {
        return {JNI_OK, line("OpenJDK 64-Bit Server VM warning: Ignoring option " + std::string(flagName) +
                             "; support was removed in " + std::string(flag->removedIn))};
    }
    std::string quoted(1, '\'');
    quoted.append(name).push_back('\'');
    if (flag->type == FlagType::Bool) {
        if (plusMinus && equals == std::string_view::npos) return {};
        if (!plusMinus) return refused(JNI_EINVAL, line("Missing +/- setting for VM option " + quoted));
        return refused(JNI_EINVAL, line("Improperly specified VM option " + quoted));
    }
    if (plusMinus) return refused(JNI_EINVAL, line("Unexpected +/- setting in VM option " + quoted));
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : name.substr(equals + 1);
    if (equals == std::string_view::npos || !isValidValue(flag->type, value)) {
        return refused(JNI_EINVAL, line("Improperly specified VM option " + quoted));
    }
    if (flagName == "InitialHeapSize") heap.initial = memorySize(value);
    return {};
}

// A size option: -Xms, -Xmx, -Xmn, -Xss and their -XX forms.
OptionVerdict checkSize(std::string_view option, std::string_view value, std::uint64_t smallest,
                        std::uint64_t largest, std::string_view invalid, std::optional<std::uint64_t>& size) {
    const std::optional<std::uint64_t> parsed = memorySize(value);
    if (parsed && *parsed >= smallest && *parsed <= largest) {
        size = parsed;
        return {};
    }
    std::string output = line(std::string(invalid) + ": " + std::string(option));
    if (parsed && *parsed > largest) output += line("The specified size exceeds the maximum representable size.");
    return refused(JNI_EINVAL, output);
}

OptionVerdict checkFreeRatio(std::string_view option, std::string_view value, std::string_view which) {
    if (isDouble(value)) return {};
    return refused(JNI_EINVAL, line("Bad " + std::string(which) + " heap free percentage size: " + std::string(option)));
}

// "-Xverify" with ":all", ":remote", ":none" or nothing; "-Xlog" with a
// configuration (not looked into), ":disable", ":async" or nothing.
bool isKnownTail(std::string_view option, std::string_view prefix, std::initializer_list<std::string_view> tails,
                 bool anyAfterColon) {
    const std::string_view tail = option.substr(prefix.size());
    for (std::string_view known : tails) {
        if (tail == known) return true;
    }
    return anyAfterColon && startsWith(tail, ":");
}

// The directory options of old runtimes, refused when given a value.
bool isRemovedDirectoryProperty(std::string_view option) {
    for (std::string_view property : {"-Djava.endorsed.dirs=", "-Djava.ext.dirs="}) {
        if (!startsWith(option, property)) continue;
        const std::string_view value = option.substr(property.size());
        return !value.empty() && value != "\"\"";
    }
    return false;
}

}  // namespace

std::optional<std::uint64_t> memorySize(std::string_view text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string copy(text);
    char* rest = nullptr;
    errno = 0;
    const std::uint64_t number = std::strtoull(copy.c_str(), &rest, hex ? 16 : 10);
    if (errno != 0 || rest == copy.c_str()) return std::nullopt;
    const std::string_view unit(rest);
    if (unit.size() > 1) return std::nullopt;
    std::uint64_t scale = 1;
    switch (unit.empty() ? '\0' : unit.front()) {
    case 'T': case 't': scale = G * K; break;
    case 'G': case 'g': scale = G; break;
    case 'M': case 'm': scale = M; break;
    case 'K': case 'k': scale = K; break;
    case '\0': break;
    default: return std::nullopt;
    }
    if (number > std::numeric_limits<std::uint64_t>::max() / scale) return std::nullopt;
    return number * scale;
}

OptionVerdict checkOption(std::string_view option, bool ignoreUnrecognized, HeapSizes& heap) {
    std::optional<std::uint64_t> unused;
    if (option == "exit" || option == "abort" || option == "vfprintf" || isAssertionOption(option)) return {};
    for (std::string_view plain : plainXOptions) {
        if (option == plain) return {};
    }
    if (startsWith(option, "-Xbootclasspath:") || startsWith(option, "-Xbootclasspath/p:")) {
        return refused(JNI_EINVAL, line(std::string(option.substr(0, option.find(':'))) +
                                        " is no longer a supported option."));
    }
    if (isRemovedDirectoryProperty(option)) return refused(JNI_EINVAL, line(std::string(option) + " is not supported."));
    if (startsWith(option, "--patch-module=")) {
        if (option.find('=', 15) != std::string_view::npos) return {};
        return refused(JNI_ERR, line("Missing '=' in --patch-module specification"));
    }
    for (std::string_view prefix : prefixOptions) {
        if (startsWith(option, prefix)) return {};
    }
    if (startsWith(option, "-Xmn")) {
        return checkSize(option, option.substr(4), 1, largestSize, "Invalid initial young generation size", unused);
    }
    if (startsWith(option, "-Xms")) {
        return checkSize(option, option.substr(4), 0, largestSize, "Invalid initial heap size", heap.initial);
    }
    for (std::string_view prefix : {"-Xmx", "-XX:MaxHeapSize="}) {
        if (startsWith(option, prefix)) {
            return checkSize(option, option.substr(prefix.size()), 1, largestSize, "Invalid maximum heap size",
                             heap.maximum);
        }
    }
    if (startsWith(option, "-Xmaxf")) return checkFreeRatio(option, option.substr(6), "max");
    if (startsWith(option, "-Xminf")) return checkFreeRatio(option, option.substr(6), "min");
    if (startsWith(option, "-Xss")) {
        return checkSize(option, option.substr(4), 0, largestStackSize, "Invalid thread stack size", unused);
    }
    for (std::string_view prefix : {"-Xmaxjitcodesize", "-XX:ReservedCodeCacheSize="}) {
        if (startsWith(option, prefix)) {
            return checkSize(option, option.substr(prefix.size()), 1, largestSize, "Invalid maximum code cache size",
                             unused);
        }
    }
    if (option == "-green") return refused(JNI_EINVAL, line("Green threads support not available"));
    if (startsWith(option, "-Xverify")) {
        if (ignoreUnrecognized || isKnownTail(option, "-Xverify", {"", ":all", ":remote", ":none"}, false)) return {};
        return refused(JNI_EINVAL, line("Unrecognized verification option: " + std::string(option)));
    }
    if (startsWith(option, "-Xlog")) {
        if (isKnownTail(option, "-Xlog", {"", ":disable", ":async"}, true)) return {};
        return refused(JNI_EINVAL, line("Invalid -Xlog option '" + std::string(option) + "', see error log for details."));
    }
    if (startsWith(option, "-Xcheck")) {
        if (ignoreUnrecognized) return {};
        return refused(JNI_EINVAL, line("Unrecognized check option: " + std::string(option)));
    }
    // Flight recording has options of its own syntax, taken whole.
    if (startsWith(option, "-XX:StartFlightRecording") || startsWith(option, "-XX:FlightRecorderOptions")) return {};
    if (startsWith(option, "-XX:")) {
        const std::string_view argument = option.substr(4);
        // Options files, read before the options are taken one by one.
        if (startsWith(argument, "Flags=") || startsWith(argument, "VMOptionsFile=")) return {};
        return checkFlag(argument, ignoreUnrecognized, heap);
    }
    if (ignoreUnrecognized) return {};
    return refused(JNI_ERR, line("Unrecognized option: " + std::string(option)));
}

std::optional<std::vector<std::string>> splitOptionsVariable(std::string_view value) {
    // isspace of the C locale.
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        while (at < value.size() && isBlank(value[at])) ++at;
        if (at == value.size()) return words;
        std::string& word = words.emplace_back();
        while (at < value.size() && !isBlank(value[at])) {
            const char c = value[at++];
            if (c != '\'' && c != '"') {
                word += c;
                continue;
            }
            const std::size_t close = value.find(c, at);
            if (close == std::string_view::npos) return std::nullopt;
            word += value.substr(at, close - at);
            at = close + 1;
        }
    }
}

std::string heapInconsistency(const HeapSizes& heap) {
    if (!heap.initial || !heap.maximum || *heap.initial <= *heap.maximum) return {};
    return line("Error occurred during initialization of VM") +
           line("Initial heap size set to a larger value than the maximum heap size");
}

}  // namespace zelt::testjvm
