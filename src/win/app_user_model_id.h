#pragma once
// The process's taskbar identity.
#include <string>

namespace zelt {

// Makes id the process's explicit AppUserModelID, so that its windows group
// under one taskbar button, pin and carry their jump list whichever
// executable shows them. Only takes effect before the first window exists.
// False when Windows refuses it; the launch goes on without one.
bool setExplicitAppUserModelId(const std::wstring& id);

}  // namespace zelt
