/*
 * Drives the message window through a Reporter, as the program does, and checks the text of its
 * MemoStatus field. The tests cover a warning and a clearing at fixed line counts, the folding of
 * a run of equal lines into one line with a count, and how a long line is shown. Each test makes
 * the window the reporter's listener before it sends anything.
 */
#include "gui_fixture.h"
#include "ui/state_form.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <string>
#include <vector>

namespace flow::ui {
namespace {

class StateFormTest : public GuiTest {
protected:
    // Splits on newlines, so a line that only wraps on screen still counts as one entry.
    QStringList Lines() const {
        return window_.findChild<QPlainTextEdit*>("MemoStatus")->toPlainText().split('\n');
    }

    // Members are built in declaration order, so texts_ exists before reporter_, and both exist
    // before window_, which is given them; reordering these fields would hand unbuilt objects to
    // the constructors.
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
    // 10000 message lines plus the one warning line.
    EXPECT_EQ(Lines().size(), 10001);
    EXPECT_EQ(Lines().back(), warning);
    for (int i = 10001; i <= 20000; ++i) {
        reporter_.AddMessage("line " + std::to_string(i));
    }
    const QStringList full = Lines();
    // The second 10000 lines add no second warning: 20000 lines plus the one warning.
    EXPECT_EQ(full.size(), 20001);
    EXPECT_EQ(full.count(warning), 1);

    // Message 20001 empties the field first, so only the notice and the new line remain.
    reporter_.AddMessage("next");
    EXPECT_EQ(Lines(), QStringList({"Status field was cleared!", "next"}));
}

TEST_F(StateFormTest, ShowsARunOfTheSameLineOnceWithItsCount) {
    reporter_.setListener(&window_);
    const std::string ok = "Measuring Data: okay, has been done successfully";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        QStringList shown;
    };
    // With arg(3) this gives " (×3)", which is appended to a line repeated three times.
    const QString times = QString::fromUtf8(" (\u00D7%1)");
    const Case cases[] = {
        {"single lines stay as they are", {"a", "b", "a"}, {"a", "b", "a"}},
        {"a run is counted", {ok, ok, ok}, {QString::fromStdString(ok) + times.arg(3)}},
        {"a new line ends the run",
         {"a", "a", "b", "a", "a"},
         {"a" + times.arg(2), "b", "a" + times.arg(2)}},
        {"a line with its own breaks stays one line",
         {"Ping:\rokay", "Ping:\rokay"},
         {"Ping: okay" + times.arg(2)}},
    };
    for (const Case& c : cases) {
        // Emptied between cases so that a run cannot carry over from the case before.
        reporter_.ClearMessages();
        for (const std::string& line : c.lines) {
            reporter_.ShowStatus(Reporter::kResultPanel, line);
        }
        // The carriage return inside "Ping:\rokay" is shown as a space, and two such equal lines
        // still fold into one.
        EXPECT_EQ(Lines(), c.shown) << c.what;
    }
}

TEST_F(StateFormTest, ALongLineIsShownWhole) {
    reporter_.setListener(&window_);
    window_.show();
    const std::string line(300, 'x');
    reporter_.AddMessage(line);
    auto* memo = window_.findChild<QPlainTextEdit*>("MemoStatus");
    // A maximum of 0 means the 300 characters fit the visible width instead of scrolling sideways.
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "nothing beyond the right edge";
    EXPECT_EQ(Lines(), QStringList{QString::fromStdString(line)});
}

} // namespace
} // namespace flow::ui
