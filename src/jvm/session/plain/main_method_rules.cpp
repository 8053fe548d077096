#include "jvm/session/plain/main_method_rules.h"

#include <algorithm>

namespace zelt {
namespace {

constexpr int firstPreviewInstanceMain = 21;
constexpr int firstFinalInstanceMain = 25;
constexpr int firstFormFields = 22;
constexpr int firstFxHelper = 8;

}  // namespace

MainMethodRules mainMethodRules(int feature, bool supportClass, const std::vector<std::string>& vmOptions) {
    MainMethodRules rules;
    // Without the support class the launcher calls main itself, as always.
    if (!supportClass) return rules;
    const bool preview = std::find(vmOptions.begin(), vmOptions.end(), "--enable-preview") != vmOptions.end();
    rules.instanceAndNoArgumentMain =
        feature >= firstFinalInstanceMain || (feature >= firstPreviewInstanceMain && preview);
    rules.supportClassTellsForm = rules.instanceAndNoArgumentMain && feature >= firstFormFields;
    rules.fxApplication = feature >= firstFxHelper;
    return rules;
}

}  // namespace zelt
