// The process's explicit AppUserModelID, kept as Windows keeps it: set once
// or again, read back as a copy the caller frees with CoTaskMemFree.
#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex lock;
std::wstring* stored = nullptr;  // never freed: the id lives as long as the process

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI SetCurrentProcessExplicitAppUserModelID(PCWSTR id)
{
    if (id == nullptr) return E_INVALIDARG;
    const std::lock_guard guard(lock);
    if (stored == nullptr) stored = new std::wstring;
    *stored = id;
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI GetCurrentProcessExplicitAppUserModelID(PWSTR* id)
{
    if (id == nullptr) return E_INVALIDARG;
    *id = nullptr;
    const std::lock_guard guard(lock);
    // What Windows answers when no id was set.
    if (stored == nullptr) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    const std::size_t bytes = (stored->size() + 1) * sizeof(wchar_t);
    *id = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
    if (*id == nullptr) return E_OUTOFMEMORY;
    std::memcpy(*id, stored->c_str(), bytes);
    return S_OK;
}
