#include "config/plain/settings_layers.h"

namespace zelt {
namespace {

bool holdsText(const std::optional<std::wstring>& value) { return value && !value->empty(); }

}  // namespace

LayeredValue layeredValue(LayerValues values) {
    if (holdsText(values.file)) return {std::move(*values.file), ValueLayer::File};
    std::wstring builtIn = values.builtIn.value_or(std::wstring());
    if (holdsText(values.plusTwin)) {
        const std::wstring& plus = *values.plusTwin;
        // Without a built-in value the blank would become part of the value:
        // an empty first VM option, or a class-path entry that starts with a
        // blank.
        if (!builtIn.empty() && plus.front() != L' ') builtIn.push_back(L' ');
        return {builtIn + plus, ValueLayer::PlusTwin};
    }
    if (!builtIn.empty()) return {std::move(builtIn), ValueLayer::BuiltIn};
    if (values.file) return {{}, ValueLayer::File};
    if (values.builtIn) return {{}, ValueLayer::BuiltIn};
    return {};
}

}  // namespace zelt
