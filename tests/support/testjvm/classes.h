#pragma once
// The classes the test runtime knows: the few runtime classes the launcher
// uses (String, System, the launcher helper, the stream and exception
// classes) and the test programs of programs.cpp, which are found only when
// the VM was given a class path, as an application's classes would be.
#include <string_view>
#include <vector>

#include "model.h"

namespace zelt::testjvm {

struct MethodDefinition {
    const char* name;
    const char* signature;
    bool isStatic;
    MethodImpl impl;
};

struct ClassDefinition {
    const char* name;
    const char* super;  // null for java/lang/Object
    std::vector<MethodDefinition> methods;
    ObjectKind instanceKind = ObjectKind::plain;  // plain: as the superclass
    bool silentLookupFailure = false;
};

std::vector<ClassDefinition> runtimeClassDefinitions();  // runtime_classes.cpp
std::vector<ClassDefinition> programClassDefinitions();  // programs.cpp
// The main of the support class's FX helper, which starts the JavaFX
// application that checkAndLoadMain found (programs.cpp).
jvalue fxHelperMain(Invocation& call);

const std::vector<ClassInfo*>& allClasses();
// A class by its slashed name; program classes only when classPathVisible.
ClassInfo* lookupClass(std::string_view name, bool classPathVisible);
// A runtime class that must exist.
ClassInfo* runtimeClass(std::string_view name);

}  // namespace zelt::testjvm
