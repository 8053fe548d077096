#pragma once
// The launcher support class (sun.launcher.LauncherHelper) of the runtime
// generation this test runtime plays: the one its folder's "release" file
// names (JAVA_VERSION). Modelled on OpenJDK's public LauncherHelper of each
// generation: what checkAndLoadMain accepts in each launch mode, the FX
// helper it substitutes for a JavaFX application, the isStaticMain and
// noArgMain fields it sets, and its abort, which prints to standard error
// and ends the VM with System.exit(1). Without a release file the runtime
// keeps the generation-less behaviour of runtime_classes.cpp.
#include <string>

#include "model.h"

namespace zelt::testjvm {

// The feature release of the release file beside this jvm.dll's bin folder;
// 0 when there is none.
int runtimeGeneration();

// checkAndLoadMain(printToStderr, mode, what) of that generation.
jvalue generationalCheckAndLoadMain(Invocation& call);

// What the last checkAndLoadMain found, read through the support class's
// static fields (Java 22 and later).
struct MainChoice {
    bool isStaticMain = true;
    bool noArgMain = false;
    ClassInfo* fxApplication = nullptr;  // the application the FX helper starts
};
MainChoice& mainChoice();

}  // namespace zelt::testjvm
