#include "config/plain/launch_plan.h"

#include "base/plain/text.h"

namespace zelt {

ServiceStart serviceStartOf(std::wstring_view text) {
    if (equalsIgnoringCase(text, L"delayed")) return ServiceStart::DelayedAutomatic;
    if (equalsIgnoringCase(text, L"demand")) return ServiceStart::OnDemand;
    return ServiceStart::Automatic;
}

std::wstring executableStem(std::wstring_view executable) {
    const std::size_t slash = executable.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? executable : executable.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos && dot != 0) name = name.substr(0, dot);
    return std::wstring(name);
}

bool namesMainClass(const LaunchPlan& plan) {
    return !plan.mainClass.name.empty() || !plan.mainClass.module.empty() || !plan.mainJar.empty();
}

}  // namespace zelt
