#include "gui_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace flow::ui {
namespace {

// The window as it is before its first paint: the pages not shown at start are still empty.
class StartupTest : public MainFormTest {
protected:
    void SetUp() override {
        buildPages_ = false;
        MainFormTest::SetUp();
    }
    // The boot, parameter and test pages hold their controls.
    bool PagesBuilt() {
        return form_->findChild<QListWidget*>("ListBoxBoot") != nullptr &&
               !form_->findChild<QWidget*>("TSOut1")->findChildren<QWidget*>().isEmpty() &&
               !form_->findChild<QWidget*>("TSMeas")->findChildren<QWidget*>().isEmpty();
    }
    QStringList Messages() {
        return form_->findChild<QPlainTextEdit*>("MemoStatus")->toPlainText().split('\n');
    }
};

TEST_F(StartupTest, PagesNotShownAtStartAreBuiltByEveryWayThatShowsOrUsesThem) {
    const std::pair<const char*, std::function<void(TMainForm&)>> ways[] = {
        {"the first paint",
         [](TMainForm& form) {
             form.show();
             EXPECT_TRUE(QTest::qWaitFor(
                 [&form] { return form.findChild<QListWidget*>("ListBoxBoot") != nullptr; }));
         }},
        {"showing a page by name",
         [](TMainForm& form) { static_cast<void>(form.ShowPage("TSOut1")); }},
        {"a click on a tab",
         [](TMainForm& form) {
             auto* pc1 = form.findChild<QTabWidget*>("PC1");
             pc1->setCurrentWidget(form.findChild<QWidget*>("TSSet"));
         }},
        {"the boot menu entry", [](TMainForm& form) { form.action("MIBoot")->trigger(); }},
        {"the download command", [](TMainForm& form) { form.action("ALDownload")->trigger(); }},
    };
    for (const auto& [way, show] : ways) {
        Start(kEnglishConfig);
        EXPECT_FALSE(PagesBuilt()) << way;
        EXPECT_FALSE(form_->findChild<QWidget*>("TSMonitor")->findChildren<QWidget*>().isEmpty())
            << "the start page is there from the start";
        show(*form_);
        EXPECT_TRUE(PagesBuilt()) << way;
        auto* dump = form_->findChild<QListWidget*>("ListBoxBoot");
        ASSERT_NE(dump, nullptr) << way;
        EXPECT_EQ(dump->count(), 0x10000 / 16 + 1) << way;
        EXPECT_EQ(dump->item(0)->text().left(6), "0000: ") << way;
    }
}

// The program sets its icon on this signal: once, however often the window paints. The message
// window that MONITOR.INI asks for opens after that paint too.
TEST_F(StartupTest, TheFirstPaintIsAnnouncedOnceBeforeTheLatePagesAreBuilt) {
    QSignalSpy painted(form_.get(), &TMainForm::firstPainted);
    bool builtBefore = true;
    bool messagesShownBefore = true;
    QObject::connect(form_.get(), &TMainForm::firstPainted, form_.get(), [&] {
        builtBefore = PagesBuilt();
        messagesShownBefore = form_->findChild<QWidget*>("TStateForm")->isVisible();
    });
    form_->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return PagesBuilt(); }));
    form_->repaint();
    form_->findChild<QTabWidget*>("PC1")->setCurrentWidget(form_->findChild<QWidget*>("TSSet"));
    QTest::qWait(20);
    EXPECT_EQ(painted.count(), 1);
    EXPECT_FALSE(builtBefore);
    EXPECT_FALSE(messagesShownBefore);
    EXPECT_TRUE(form_->findChild<QWidget*>("TStateForm")->isVisible());
}

TEST_F(StartupTest, MessagesComeInTheOrderOfAStartThatBuiltEverythingAtOnce) {
    const QStringList before = Messages();
    EXPECT_TRUE(before.contains("Sensor: Power on")) << before.join('\n').toStdString();
    form_->BuildPages();
    const QStringList lines = Messages();
    EXPECT_EQ(lines.mid(0, before.size()), before);
    // The parameter pages load their standard values, then the type is named.
    ASSERT_GE(lines.size(), before.size() + 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[before.size()].startsWith("Import Parameters: "))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "Sensor: KXxx.xx");
}

// The window opens at the size the pages need before the late ones are built: they may need no
// more than the page control's least size, in either language.
TEST_F(StartupTest, PagesBuiltAfterTheStartFitTheRoomTheWindowOpenedWith) {
    form_->BuildPages();
    for (const ActionName language : {ActionName("MILEn"), ActionName("MILDt")}) {
        form_->action(language)->trigger();
        const QSize least = pc1()->minimumSize();
        const QSize needed = pc1()->minimumSizeHint();
        EXPECT_TRUE(needed.width() <= least.width() && needed.height() <= least.height())
            << language.text() << ": " << needed.width() << "x" << needed.height() << " in "
            << least.width() << "x" << least.height();
    }
}

} // namespace
} // namespace flow::ui
