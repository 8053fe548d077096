// Launch steps that this build does not have yet; the cosmetic ones leave
// things as they are.
#include "core/launcher_app.h"

namespace zelt {

// No splash window yet: the launch goes on without one, as it does when the
// splash cannot be shown.
bool LauncherApp::startSplash() { return true; }

}  // namespace zelt
