#pragma once
// "Main Class" naming a module, as java --module takes it.
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

struct MainModule {
    std::wstring module;
    std::wstring mainClass;  // dotted; empty: the one its descriptor names
};

// "Main Class" as java --module takes it: "module/pkg.Class", or "module/"
// for the main class of the module's descriptor. A name with no "/", or
// one whose part after its only "/" is a slashed class name without a
// package dot ("com/example/Main" has two), names a class as before: a
// class in a named module always has a package.
std::optional<MainModule> mainModuleOf(std::wstring_view mainClassSetting);

// A class name as the program names it, with "." between its parts, whether
// it was written with "." or with "/".
std::wstring programClassName(std::wstring_view name);

}  // namespace zelt
