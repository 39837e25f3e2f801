#include "gui_fixture.h"
#include "ui/control_texts.h"
#include "ui/lookup.h"
#include "ui/parameter_pages.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>

#include <functional>

namespace flow::ui {
namespace {

// A part of the window that the code looks up by a name it never built stops the program with
// that name, where a null pointer would crash later without it.
using LookupDeathTest = MainFormTest;

TEST_F(LookupDeathTest, AMissingNameStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::function<void(TMainForm&)> lookUp;
        const char* said;
    } cases[] = {
        {"command", [](TMainForm& form) { form.action(ActionName::Of("ALStrat"))->trigger(); },
         "no command named \"ALStrat\""},
        {"parameter control",
         [](TMainForm& form) {
             form.findChild<ParameterPages*>()->widget("BTF_LinTabSrot")->show();
         },
         "no parameter control named \"BTF_LinTabSrot\""},
        {"group box",
         [](TMainForm& form) { form.findChild<ParameterPages*>()->group("GBLni")->show(); },
         "no group box named \"GBLni\""},
        {"control of a text row",
         [](TMainForm& form) {
             const ControlText rows[] = {{"LMeasTme", TextTable::Main, 1}};
             ApplyControlTexts(&form, rows, Texts());
         },
         "no control named \"LMeasTme\""},
        {"child control",
         [](TMainForm& form) { Child<QComboBox>(form, "CBMeasTme")->setCurrentIndex(0); },
         "no control named \"CBMeasTme\""},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(c.lookUp(*form_), c.said) << c.what;
    }
}

} // namespace
} // namespace flow::ui
