#pragma once
// Options as the java command takes them, turned into what the VM takes:
// the JDK_JAVA_OPTIONS variable's words, the two-word module options that
// java joins into the one-word form the VM knows.
#include <string>
#include <string_view>

#include "base/plain/text.h"

namespace zelt {

// The words of JDK_JAVA_OPTIONS as java splits it: white space separates
// them, and single or double quotes keep white space inside one (the quotes
// themselves go). An unclosed quote runs to the end.
TextList splitJdkJavaOptions(std::wstring_view text);

struct JoinedOptions {
    TextList options;
    // The first two-word option whose value is missing (it ended the list);
    // empty when there is none.
    std::wstring withoutValue;
};

// Each two-word module option ("-p dir", "--add-opens x=y") joined with the
// word after it into "--module-path=dir", "--add-opens=x=y"; everything else
// as it is, in order.
JoinedOptions joinModuleOptions(const TextList& options);
}  // namespace zelt
