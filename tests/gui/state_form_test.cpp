#include "gui_fixture.h"
#include "ui/state_form.h"

#include <QPlainTextEdit>

namespace flow::ui {
namespace {

class StateFormTest : public GuiTest {
protected:
    QStringList Lines() const {
        return window_.findChild<QPlainTextEdit*>("MemoStatus")->toPlainText().split('\n');
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    TStateForm window_{reporter_, texts_};
};

TEST_F(StateFormTest, WarnsOnceAtTenThousandLinesAndClearsAfterTwentyThousandAndOne) {
    reporter_.setListener(&window_);
    const QString warning =
        "There are more then 10000 messages in the status field. Please clear it!";
    for (int i = 1; i <= 10000; ++i) {
        reporter_.AddMessage("line " + std::to_string(i));
    }
    EXPECT_EQ(Lines().size(), 10001);
    EXPECT_EQ(Lines().back(), warning);
    for (int i = 10001; i <= 20000; ++i) {
        reporter_.AddMessage("line " + std::to_string(i));
    }
    const QStringList full = Lines();
    EXPECT_EQ(full.size(), 20001);
    EXPECT_EQ(full.count(warning), 1);

    reporter_.AddMessage("next");
    EXPECT_EQ(Lines(), QStringList({"Status field was cleared!", "next"}));
}

} // namespace
} // namespace flow::ui
