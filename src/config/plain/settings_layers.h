#pragma once
// How the settings file over the built-in settings gives a key its value:
// the rule of the launcher's layered view, and of zelt-pack's check, which
// must see what the launcher will see.
#include <optional>
#include <string>

namespace zelt {

// The layer a key's value came from.
enum class ValueLayer { None, BuiltIn, File, PlusTwin };

// What each layer holds for one key; nothing where it does not hold it.
struct LayerValues {
    std::optional<std::wstring> builtIn;
    std::optional<std::wstring> file;
    // The file's "+" twin of the key's section.
    std::optional<std::wstring> plusTwin;
};

struct LayeredValue {
    std::wstring value;
    // Where a reader finds it: the layer that decided the value (the "+"
    // twin when it extended the built-in one), else the one that holds the
    // key empty, the file first; None when no layer holds it.
    ValueLayer from = ValueLayer::None;
};

// A non-empty value in the file wins; otherwise the built-in value stays,
// extended by the "+" twin's (with one blank between them unless that value
// begins with one, and none when there is no built-in value).
LayeredValue layeredValue(LayerValues values);

}  // namespace zelt
