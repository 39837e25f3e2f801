/*
 * Tests the line trace. The MITrace menu item asks the scripted file chooser for a file, writes
 * the exchanged lines marked TX or RX into it while the item is checked, and reports start and end
 * in the message window. A TRACE key in MONITOR.INI starts the trace at launch. LineTraceTest
 * reads the message memo and the trace file and counts lines that hold a direction mark.
 */
#include "gui_fixture.h"

#include <QAction>
#include <QPlainTextEdit>

#include <fstream>
#include <sstream>

namespace flow::ui {
namespace {

class LineTraceTest : public MainFormTest {
protected:
    QString Messages() { return form_->findChild<QPlainTextEdit*>("MemoStatus")->toPlainText(); }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts lines containing the mark anywhere; the spaces around "TX" and "RX" keep them from
    // matching inside a longer word.
    static int Lines(const std::string& text, std::string_view direction) {
        int count = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            count += line.find(direction) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    QAction* trace() { return form_->action("MITrace"); }
};

TEST_F(LineTraceTest, TheMenuItemTracesTheLineIntoTheChosenFileUntilUnchecked) {
    const std::filesystem::path file = home_ / "line.txt";
    // The chooser answers the next file dialog with this path.
    files_.Script(file);
    trace()->trigger();
    EXPECT_TRUE(trace()->isChecked());
    ASSERT_EQ(files_.dialogs().size(), 1U);
    EXPECT_EQ(files_.dialogs().front().title, "Trace the Line into File");
    EXPECT_TRUE(Messages().contains(QString::fromStdString("Line trace: " + file.string())));

    // ALIdent exchanges with the simulated sensor, so the trace gains at least one line each way.
    form_->action("ALIdent")->trigger();
    const std::string traced = Read(file);
    EXPECT_GE(Lines(traced, " TX "), 1) << traced;
    EXPECT_GE(Lines(traced, " RX "), 1) << traced;

    trace()->trigger();
    EXPECT_FALSE(trace()->isChecked());
    EXPECT_TRUE(Messages().contains(QString::fromStdString("Line trace ended: " + file.string())));
    form_->action("ALIdent")->trigger();
    EXPECT_EQ(Read(file), traced) << "nothing is traced once the item is unchecked";
}

TEST_F(LineTraceTest, ACancelledDialogLeavesTheItemUncheckedAndTracesNothing) {
    // A scripted nullopt makes the dialog end as cancelled.
    files_.Script(std::nullopt);
    const QString before = Messages();
    trace()->trigger();
    EXPECT_FALSE(trace()->isChecked());
    EXPECT_EQ(Messages(), before);
}

// MONITOR.INI names a file: the line is traced from the start, into the file beside it.
TEST_F(LineTraceTest, TheConfigurationTracesFromTheStartOrSaysWhyItCannot) {
    // The name, space included, is taken relative to the home folder that holds MONITOR.INI.
    Start(std::string(kEnglishConfig) + "TRACE=start trace.txt\n");
    EXPECT_TRUE(trace()->isChecked());
    form_->action("ALIdent")->trigger();
    EXPECT_GE(Lines(Read(home_ / "start trace.txt"), " RX "), 1);

    std::filesystem::create_directories(home_ / "folder");
    // A folder cannot be written as a file: the item stays unchecked and the message names the
    // full path.
    Start(std::string(kEnglishConfig) + "TRACE=folder\n");
    EXPECT_FALSE(trace()->isChecked());
    EXPECT_TRUE(Messages().contains(
        QString::fromStdString("Line trace cannot be written: " + (home_ / "folder").string())))
        << Messages().toStdString();
}

} // namespace
} // namespace flow::ui
