#pragma once
// The VM options as HotSpot checks them while JNI_CreateJavaVM parses its
// arguments (OpenJDK, hotspot/share/runtime/arguments.cpp: the options it
// knows, the sizes it accepts, what it prints and returns for the others),
// so that an option a real VM refuses is refused here too. Plain C++.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jvm/session/plain/jni_api.h"

namespace zelt::testjvm {

// What HotSpot makes of one option: JNI_OK, or what JNI_CreateJavaVM returns
// at once; and what it prints on standard error (a warning for an option it
// accepts), each line ending with "\n".
struct OptionVerdict {
    jint result = JNI_OK;
    std::string output;
};

// The heap sizes the options gave; the last option of each kind counts.
struct HeapSizes {
    std::optional<std::uint64_t> initial;
    std::optional<std::uint64_t> maximum;
};

// HotSpot's checks stop at the first option that fails; heap collects the
// sizes for the check of their consistency, made once every option passed.
OptionVerdict checkOption(std::string_view option, bool ignoreUnrecognized, HeapSizes& heap);

// What HotSpot prints before it ends the process during its initialisation
// (the abort hook, then exit code 1) when the initial heap is larger than the
// maximum; empty when the sizes agree.
std::string heapInconsistency(const HeapSizes& heap);

// A size as HotSpot reads one: decimal or 0x hexadecimal digits and at most
// one unit letter (k, m, g, t in either case). Nothing for anything else or
// a size beyond 64 bits.
std::optional<std::uint64_t> memorySize(std::string_view text);

// The options of JAVA_TOOL_OPTIONS or _JAVA_OPTIONS as HotSpot cuts them:
// words between white space, where a single or double quote takes everything
// up to the same quote (blanks included) and is dropped; a quote may begin
// in the middle of a word. Nothing when a quote is not closed (HotSpot then
// prints "Unmatched quote in <name>" and JNI_CreateJavaVM fails with
// JNI_ERR). "" alone is an empty option, which HotSpot then refuses.
std::optional<std::vector<std::string>> splitOptionsVariable(std::string_view value);

}  // namespace zelt::testjvm
