#include "jvm/session/plain/main_method_rules.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(MainMethodRules, FollowTheSupportClassOfEachGeneration) {
    const std::vector<std::string> plain{"-Djava.class.path=app.jar;"};
    const std::vector<std::string> preview{"-Djava.class.path=app.jar;", "--enable-preview"};
    const struct {
        int feature;
        bool supportClass;
        const std::vector<std::string>& options;
        bool instanceAndNoArgument;
        bool tellsForm;
        bool fx;
    } cases[] = {
        {0, true, preview, false, false, false},   // no release file: as before
        {7, true, plain, false, false, false},
        {8, true, plain, false, false, true},
        {17, true, preview, false, false, true},
        {21, true, plain, false, false, true},
        {21, true, preview, true, false, true},    // java.c looks for the forms itself
        {22, true, preview, true, true, true},
        {24, true, plain, false, false, true},
        {25, true, plain, true, true, true},
        {26, true, plain, true, true, true},
        {25, false, plain, false, false, false},   // no support class: the launcher's own static main
    };
    for (const auto& c : cases) {
        const MainMethodRules rules = mainMethodRules(c.feature, c.supportClass, c.options);
        EXPECT_EQ(rules.instanceAndNoArgumentMain, c.instanceAndNoArgument) << c.feature;
        EXPECT_EQ(rules.supportClassTellsForm, c.tellsForm) << c.feature;
        EXPECT_EQ(rules.fxApplication, c.fx) << c.feature;
    }
}

}  // namespace
}  // namespace zelt
