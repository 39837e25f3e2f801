/*
 * Tests how Reporter routes status texts to panels and message lines, and how it bounds its
 * message list. RecordingListener, attached with setListener, logs each panel change, each message
 * line with its kind, and each clear. Each test can therefore compare the listener's view with the
 * reporter's own panels and messages.
 */
#include "core/reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flow {
namespace {

class RecordingListener final : public Reporter::Listener {
public:
    // Stored as index:text in one vector, so the order of changes across different panels is kept.
    void PanelChanged(int panel, const std::string& text, ReportKind /*kind*/) override {
        panels.push_back(std::to_string(panel) + ":" + text);
    }
    void MessageAdded(const std::string& line, ReportKind kind) override {
        lines.push_back(line);
        kinds.push_back(kind);
    }
    // Drops the recorded lines as a cleared window would, so afterwards lines holds only what came
    // after the clear.
    void MessagesCleared() override {
        lines.clear();
        ++clears;
    }

    std::vector<std::string> panels;
    std::vector<std::string> lines;
    std::vector<ReportKind> kinds;
    int clears = 0;
};

TEST(Reporter, OnlyTheResultPanelReachesTheMessageWindow) {
    Texts texts(Language::English);
    Reporter reporter(texts);
    RecordingListener listener;
    reporter.setListener(&listener);

    reporter.ShowStatus(0, "COM3");
    reporter.ShowStatus(2, "V1");
    reporter.ShowStatus(1, "Ping: done");
    // Panel 3 is outside the panels: it reaches neither the listener nor the message list.
    reporter.ShowStatus(3, "nowhere");

    EXPECT_EQ(reporter.panel(0), "COM3");
    EXPECT_EQ(reporter.panel(1), "Ping: done");
    EXPECT_EQ(reporter.panel(2), "V1");
    EXPECT_EQ(reporter.messages().lines(), std::vector<std::string>{"Ping: done"});
    EXPECT_EQ(listener.lines, std::vector<std::string>{"Ping: done"});
    EXPECT_EQ(listener.panels, (std::vector<std::string>{"0:COM3", "2:V1", "1:Ping: done"}));
}

TEST(Reporter, WarnsOnceAtTenThousandAndClearsAfterTwentyThousandAndOne) {
    Texts texts(Language::English);
    Reporter reporter(texts);
    RecordingListener listener;
    reporter.setListener(&listener);
    const std::string warning = texts.LangText(342);
    const std::string cleared = texts.LangText(343);

    for (int i = 1; i <= 9999; ++i) {
        reporter.AddMessage("m" + std::to_string(i));
    }
    EXPECT_EQ(reporter.messages().lines().size(), 9999u);
    // The 10000th message brings the warning, text 342, along with it, so the list holds 10001
    // entries with the warning last.
    reporter.AddMessage("m10000");
    ASSERT_EQ(reporter.messages().lines().size(), 10001u);
    EXPECT_EQ(reporter.messages().lines().back(), warning);

    while (reporter.messages().lines().size() < 20001) {
        reporter.AddMessage("more");
    }
    EXPECT_EQ(listener.clears, 0);
    // At 20001 lines the next message empties the list first; the notice, text 343, then leads,
    // followed by the new line.
    reporter.AddMessage("next");
    EXPECT_EQ(reporter.messages().lines(), (std::vector<std::string>{cleared, "next"}));
    EXPECT_EQ(listener.clears, 1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{cleared, "next"}));

    // After the clear the list refills from its two lines; the 12000 adds cross 10000 once, so the
    // warning is the last line after exactly one add.
    int warnings = 0;
    for (int i = 0; i < 12000; ++i) {
        reporter.AddMessage("again");
        warnings += reporter.messages().lines().back() == warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST(Reporter, EachLineCarriesItsKindAndTheNoticesOfAFullWindowAreWarnings) {
    Texts texts(Language::English);
    Reporter reporter(texts);
    RecordingListener listener;
    reporter.setListener(&listener);
    using enum ReportKind;

    // ShowStatus without a kind reports Status; the Error on the interface panel produces no
    // message line.
    reporter.ShowStatus(Reporter::kResultPanel, "done");
    reporter.ShowStatus(Reporter::kResultPanel, "failed", Error);
    reporter.ShowStatus(Reporter::kInterfacePanel, "COM3", Error);
    reporter.AddMessage("block 1 ...", Progress);
    reporter.AddMessage("why", Detail);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"done", "failed", "block 1 ...", "why"}));
    EXPECT_EQ(listener.kinds, (std::vector<ReportKind>{Status, Error, Progress, Detail}));

    // Stops one line short of kWarnAt, so the next add is the one that triggers the warning.
    while (reporter.messages().lines().size() < MessageLines::kWarnAt - 1) {
        reporter.AddMessage("more", Detail);
    }
    listener.kinds.clear();
    reporter.AddMessage("full", Progress);
    EXPECT_EQ(listener.kinds, (std::vector<ReportKind>{Progress, Warning}));

    // Ends with the list one line above kClearAbove, the state in which the next add clears it.
    while (reporter.messages().lines().size() <= MessageLines::kClearAbove) {
        reporter.AddMessage("more", Detail);
    }
    listener.kinds.clear();
    reporter.AddMessage("next", Error);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{texts.LangText(343), "next"}));
    EXPECT_EQ(listener.kinds, (std::vector<ReportKind>{Warning, Error}));
}

} // namespace
} // namespace flow
