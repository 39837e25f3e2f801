/*
 * Tests what user input does while the main form waits on the simulated sensor, and the
 * EventLoopWaiter behind those waits. DuringAWait arms a 1 ms timer that acts once
 * form_->exchanging() turns true, which it can only see from inside the nested event loop of an
 * exchange. The tests use it to stop a measurement or close the window mid-wait, then check what
 * was stored, what the status memo says and when the window really closes. HeldInputTest drives
 * the waiter on a plain window to show that clicks made during a wait are held and replayed in
 * order, while a modal dialog opened then still takes its input.
 */
#include "device/intel_hex.h"
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "gui_fixture.h"
#include "main_form_support.h"
#include "ui/event_loop_waiter.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>
#include <random>
#include <string>

namespace flow::ui {
namespace {

// Input given while the window waits for the sensor, as a user gives it.
class ExchangeWaitTest : public MainFormTest {
protected:
    // The window must be active, not just shown, so that Esc and the clicks sent by QTest reach
    // it.
    void SetUp() override {
        MainFormTest::SetUp();
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // Runs `act` once, from inside a wait of the exchange that runs next; false if none came.
    bool DuringAWait(const std::function<void()>& act, int timeoutMs = 20000) {
        bool done = false;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // done keeps act from running twice, since the timer goes on firing during later waits
            // until it is destroyed.
            if (!done && form_->exchanging()) {
                done = true;
                act();
            }
        });
        probe.start();
        // Returns true as soon as act has run, or false after timeoutMs.
        return QTest::qWaitFor([&] { return done; }, timeoutMs);
    }

    QStringList Messages() {
        return form_->findChild<QPlainTextEdit*>("MemoStatus")->toPlainText().split('\n');
    }

    // The sensor streams auto mode 2 every 100 ms: its block says so and a parameter read
    // restarts it. Five records a tick arrive in time, so START does not warn.
    void Streaming() {
        flowsim::Sensor& sensor = form_->SimulatedBus().sensor(0);
        // The byte is changed in the sensor's code flash and the block is sealed before the
        // parameter read, so that the read finds mode 2.
        constexpr std::size_t kSerialConfig = 0xF000 + 0x82;
        sensor.CodeFlash()[kSerialConfig] = 2;
        sensor.SealParameterBlock();
        form_->action("ALReadParameter")->trigger();
        form_->action("MIDrawDia5")->trigger();
    }

    QAction* StartCommand() { return form_->action("ALStart"); }
    QAction* StopCommand() { return form_->action("ALStop"); }
};

// How the user stops: the STOP button, Esc, or the STOP item of the open measuring menu.
enum class StopBy { Button, Escape, Menu };

TEST_F(ExchangeWaitTest, StopActsAtOnceInTheMiddleOfAWait) {
    struct Case {
        const char* name;
        bool streaming; // else a sensor in dialog mode that falls silent after START
        StopBy by;
    };
    const Case cases[] = {
        {"streaming, STOP clicked", true, StopBy::Button},
        {"streaming, Esc", true, StopBy::Escape},
        {"streaming, menu item", true, StopBy::Menu},
        {"silent sensor, STOP clicked", false, StopBy::Button},
        {"silent sensor, Esc", false, StopBy::Escape},
    };
    // The transfers' own questions go ahead; the close's question is the real box.
    prompts_.GoAheadWhenUnscripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh with Start(kEnglishConfig), so the new window has to be shown
        // and activated again.
        Start(kEnglishConfig);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        if (c.streaming) {
            ASSERT_NO_FATAL_FAILURE(Streaming());
        }
        StartCommand()->trigger();
        ASSERT_TRUE(StopCommand()->isEnabled());
        ASSERT_TRUE(WaitForRecords(*form_, 1));
        // A silent sensor stays in dialog mode, 0, and the bus is muted only after the first
        // record, so the next wait is one that gets no answer.
        EXPECT_EQ(form_->SimulatedBus().sensor(0).StreamingMode(), c.streaming ? 2 : 0);
        if (!c.streaming) {
            form_->SimulatedBus().faults().SetSilent(true);
        }
        QMenu* measMenu = form_->findChild<QMenu*>("MIMeas");
        if (c.by == StopBy::Menu) {
            // The menu is opened before the wait so that its STOP item can be clicked while the
            // exchange still blocks.
            measMenu->popup(form_->mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(measMenu));
        }
        bool stoppedInWait = false;
        int rowsAtStop = 0;
        ASSERT_TRUE(DuringAWait([&] {
            switch (c.by) {
            case StopBy::Button:
                QTest::mouseClick(form_->findChild<QToolButton*>("BTALStop"), Qt::LeftButton);
                break;
            case StopBy::Escape:
                QTest::keyClick(form_.get(), Qt::Key_Escape);
                break;
            case StopBy::Menu:
                QTest::mouseClick(measMenu, Qt::LeftButton, {},
                                  measMenu->actionGeometry(form_->action("MIStop")).center());
                break;
            }
            // Checked inside act, before the wait returns: the exchange is still running, yet STOP
            // is already off and START is back on.
            stoppedInWait =
                form_->exchanging() && !StopCommand()->isEnabled() && StartCommand()->isEnabled();
            rowsAtStop = FilledRows(*form_);
        }));
        EXPECT_TRUE(stoppedInWait) << "STOP acted while the window still waited";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->exchanging(); }, 5000));
        // A further 300 ms lets any late reply arrive, so an unchanged row count shows that
        // nothing was stored after STOP.
        QTest::qWait(300);
        EXPECT_FALSE(StopCommand()->isEnabled());
        EXPECT_EQ(FilledRows(*form_), rowsAtStop) << "nothing is stored after STOP";
        EXPECT_TRUE(Messages().contains("Cancelled"));
    }
}

// A window that waits on the sensor and a button beside it, for the waiter's own rules.
class HeldInputTest : public GuiTest {
protected:
    void SetUp() override {
        window_.resize(300, 100);
        // The buttons do not overlap, so each click hits only one of them.
        first_->setGeometry(0, 0, 100, 30);
        second_->setGeometry(120, 0, 100, 30);
        QObject::connect(first_, &QPushButton::clicked, [this] { clicks_ << "first"; });
        QObject::connect(second_, &QPushButton::clicked, [this] { clicks_ << "second"; });
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QWidget window_;
    QPushButton* first_ = new QPushButton("first", &window_);
    QPushButton* second_ = new QPushButton("second", &window_);
    QStringList clicks_;
    EventLoopWaiter waiter_;
};

TEST_F(HeldInputTest, ClicksDuringAWaitComeAfterItInTheirOrder) {
    // Posted with a delay of 0, so both clicks are made from inside the 50 ms wait, second before
    // first.
    QTimer::singleShot(0, [this] {
        QTest::mouseClick(second_, Qt::LeftButton);
        QTest::mouseClick(first_, Qt::LeftButton);
    });
    waiter_.Wait(50);
    EXPECT_TRUE(clicks_.isEmpty()) << "nothing starts while the sensor is waited for";
    // A click right after the wait queues up behind the held ones.
    QTest::mouseClick(second_, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(clicks_, QStringList({"second", "first", "second"}));
}

TEST_F(HeldInputTest, ADialogOpenedDuringAWaitTakesItsInputAndHeldInputWaitsForIt) {
    QDialog dialog(&window_);
    dialog.setModal(true);
    auto* ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Inside the wait, a click on first is held and then the modal dialog opens; the OK click 20
    // ms later is handled at once and accepts it.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(first_, Qt::LeftButton);
        dialog.open();
    });
    QTimer::singleShot(20, [&] { QTest::mouseClick(ok, Qt::LeftButton); });
    waiter_.Wait(60);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog was answered during the wait";
    QTest::qWait(100);
    // The held click on first is delivered only after the wait has ended and the dialog has
    // closed.
    EXPECT_EQ(clicks_, QStringList({"first"}));

    bool ran = false;
    dialog.open();
    // Work queued after an exchange also waits while a modal dialog is open, and runs once the
    // dialog is accepted.
    waiter_.AfterExchange([&] { ran = true; });
    QTest::qWait(100);
    EXPECT_FALSE(ran) << "not while a modal dialog is open";
    dialog.accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 1000));
}

TEST_F(ExchangeWaitTest, ClosingDuringAMeasurementWaitStopsAndClosesWhenTheReadReturned) {
    ASSERT_NO_FATAL_FAILURE(Streaming());
    StartCommand()->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 1));
    EXPECT_EQ(form_->SimulatedBus().sensor(0).StreamingMode(), 2);
    bool openAfterClose = false;
    ASSERT_TRUE(DuringAWait([&] {
        // The close comes from inside the wait, so the window must stay open while the read is
        // still on the link and only asks the measurement to stop.
        form_->close();
        openAfterClose = form_->isVisible() && form_->exchanging();
    }));
    EXPECT_TRUE(openAfterClose) << "the read still runs on the open link";
    EXPECT_FALSE(StopCommand()->isEnabled()) << "the close asked the measurement to stop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }, 10000));
    EXPECT_EQ(Messages().last(), "Cancelled");
}

// A firmware image of random bytes over the range a fast download writes.
std::string FirmwareText() {
    // A fixed seed makes the image the same on every run.
    std::mt19937 random(7);
    std::string text;
    // Each data record carries kHexLineBytes random bytes at the next address, and the end-of-file
    // record closes the text.
    for (int at = 0; at < 0x7000; at += kHexLineBytes) {
        std::array<std::uint8_t, kHexLineBytes> data{};
        for (std::uint8_t& byte : data) {
            byte = static_cast<std::uint8_t>(random());
        }
        text += HexDataRecord(static_cast<std::uint16_t>(at), data) + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

TEST_F(ExchangeWaitTest, ClosingDuringATransferAsksAndClosesOnlyAfterItHasEnded) {
    // Written in binary, so the CRLF line endings reach the file unchanged.
    std::ofstream(home_ / "fw.hex", std::ios::binary) << FirmwareText();
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string finalLine;
        QMessageBox::StandardButton answer;
    };
    // The parameter write is answered Yes and must close once it ends; the download is answered
    // Cancel and must stay open.
    const Case cases[] = {
        {"parameter write, closed",
         [this] { form_->findChild<QPushButton*>("BTSetCalTab")->click(); },
         "Write Parameters: okay, has been done successfully", QMessageBox::Yes},
        {"download, kept open",
         [this] {
             form_->findChild<QCheckBox*>("ChBBootFastProg")->setChecked(true);
             files_.Script(home_ / "fw.hex");
             form_->action("ALDownload")->trigger();
         },
         "Download: Everything has been done succesfully. Congratulations!", QMessageBox::Cancel},
    };
    // The transfers' own questions go ahead; the close's question is the real box.
    prompts_.GoAheadWhenUnscripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kEnglishConfig);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QString question;
        bool asked = false;
        QTimer answerer;
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            // The close question is found by object name and answered only once, with the case's
            // button, while the transfer still runs.
            auto* box = form_->findChild<QMessageBox*>("CloseAfterTransfer");
            if (box != nullptr && box->isVisible() && !asked) {
                asked = true;
                question = box->text();
                EXPECT_TRUE(form_->exchanging()) << "the transfer goes on while it asks";
                QTest::mouseClick(box->button(c.answer), Qt::LeftButton);
            }
        });
        answerer.start();
        // The transfer blocks this call: the close comes from inside one of its waits.
        bool closed = false;
        QTimer closer;
        closer.setInterval(1);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!closed && form_->exchanging()) {
                closed = true;
                form_->close();
            }
        });
        closer.start();
        // c.run returns only after the transfer has ended, so every check below sees its result.
        c.run();
        ASSERT_TRUE(closed);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(question.startsWith("The sensor is being written.")) << question.toStdString();
        EXPECT_EQ(Messages().last().toStdString(), c.finalLine)
            << Messages().join('\n').toStdString();
        EXPECT_TRUE(form_->isVisible()) << "open until the transfer has returned";
        const bool closes = c.answer == QMessageBox::Yes;
        // The window must close within 3 s only when Yes was given; after Cancel, qWaitFor times
        // out and returns false.
        EXPECT_EQ(QTest::qWaitFor([&] { return !form_->isVisible(); }, 3000), closes);
    }
}

} // namespace
} // namespace flow::ui
