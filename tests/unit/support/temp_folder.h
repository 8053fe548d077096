#pragma once
// A fresh folder under the temporary folder for one test, removed with its
// files afterwards.
#include <windows.h>

#include <string>
#include <string_view>

namespace zelt::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending with "\".
    const std::wstring& path() const { return path_; }
    std::wstring file(std::wstring_view name) const { return path_ + std::wstring(name); }
    void write(std::wstring_view name, std::string_view bytes) const;

private:
    std::wstring path_;
};

}  // namespace zelt::test
