#pragma once
// Which main methods a runtime's launcher support class accepts, by the
// runtime's generation, so that the launcher's own check before it accepts
// exactly the same: what the check refuses gets the launcher's message,
// what it lets through must never meet the support class's silent
// System.exit(1).
#include <string>
#include <vector>

namespace zelt {

// The forms of main, in the order java looks for them: one that takes the
// arguments before one that takes none; a class has either a static or an
// instance method of one signature, never both.
enum class MainForm {
    StaticWithArguments,
    InstanceWithArguments,
    StaticWithoutArguments,
    InstanceWithoutArguments,
};

inline bool isInstanceMain(MainForm form) {
    return form == MainForm::InstanceWithArguments || form == MainForm::InstanceWithoutArguments;
}
inline bool takesArguments(MainForm form) {
    return form == MainForm::StaticWithArguments || form == MainForm::InstanceWithArguments;
}

struct MainMethodRules {
    // Instance main and main without parameters: Java 25 and later, and
    // Java 21 to 24 with --enable-preview.
    bool instanceAndNoArgumentMain = false;
    // A JavaFX Application subclass without main: the support class (Java 8
    // and later) starts it through its FX helper.
    bool fxApplication = false;
    // The support class says which form it found (Java 22 and later, its
    // isStaticMain and noArgMain fields); Java 21 leaves the launcher to
    // look for them in order.
    bool supportClassTellsForm = false;
};

// feature: the runtime's feature release, 0 when unknown (then as before
// Java 8: only the static main with arguments). supportClass: the runtime
// has the launcher support class. vmOptions: as the VM gets them.
MainMethodRules mainMethodRules(int feature, bool supportClass, const std::vector<std::string>& vmOptions);

}  // namespace zelt
