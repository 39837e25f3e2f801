/*
 * GUI tests of the publish dialog opened through the main window's MIPublish action. WithDialog
 * queues a zero-delay timer and then triggers the action, so its callback runs inside the dialog's
 * own event loop. There it finds the dialog by object name, hands it to the test and rejects it if
 * it is still open. The first test runs the whole path against a local MQTT broker: the dialog's
 * choices reach the INI file in home_, a measuring run stores records in the grid, and the
 * subscriber must receive the same count in order. The second test checks which field combinations
 * enable OK.
 */
#include "gui_fixture.h"
#include "main_form_support.h"
#include "mqtt_broker.h"

#include "ui/publish_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>

namespace flow::ui {
namespace {

class PublishTest : public MainFormTest {
protected:
    // Opens the dialog through the menu and lets `fill` work on it while it is shown.
    void WithDialog(const std::function<void(TPublishForm&)>& fill) {
        // seen proves the timer fired while the trigger was still running; if the dialog were not
        // shown modally, the callback would come too late and the check after the trigger would
        // fail.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = form_->findChild<TPublishForm*>("TPublishForm");
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(*dialog);
            // Rejecting closes a dialog the callback left open, so the trigger can return; after a
            // click on OK the dialog is already hidden.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        form_->action("MIPublish")->trigger();
        EXPECT_TRUE(seen);
    }
    template <class T> static T* Child(TPublishForm& dialog, const char* name) {
        return dialog.findChild<T*>(name);
    }
    QString Messages() { return form_->findChild<QPlainTextEdit*>("MemoStatus")->toPlainText(); }
};

// The window, publishing: the dialog's choices reach the settings file, START connects, and the
// records it stores arrive at a subscriber in order.
TEST_F(PublishTest, TheWindowPublishingDeliversItsRecordsToASubscriber) {
    test::MqttBroker broker;
    test::MqttSubscriber subscriber(broker.port(), "station7/#");
    ASSERT_TRUE(subscriber.WaitSubscribed());
    WithDialog([&](TPublishForm& dialog) {
        Child<QCheckBox>(dialog, "CBPublish")->setChecked(true);
        Child<QLineEdit>(dialog, "EBrokerUrl")->setText(QString::fromStdString(broker.url()));
        Child<QLineEdit>(dialog, "ETopicPrefix")->setText("station7");
        Child<QPushButton>(dialog, "BTPublishOK")->click();
    });
    const QSettings kept(QString::fromStdString((home_ / "flowmonitor.ini").string()),
                         QSettings::IniFormat);
    EXPECT_EQ(kept.value("Publish/broker").toString().toStdString(), broker.url());

    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 20));
    form_->action("ALStop")->trigger();
    const auto* model = form_->findChild<QTableView*>("StGRead")->model();
    // Row 0 holds the column titles, as the grid always did.
    EXPECT_EQ(model->index(0, 0).data().toString(), "date");
    int stored = 0;
    // Counts data rows from row 1 down to the first row whose first cell is empty, so stored ends
    // as the number of records the grid holds.
    while (!model->index(stored + 1, 0).data().toString().isEmpty()) {
        ++stored;
    }
    std::vector<test::JsonRecord> records;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll rebuilds the list from every message received so far, so records gathered
            // on an earlier poll are not counted twice.
            records.clear();
            for (const auto& m : subscriber.messages()) {
                if (m.topic == "station7/addr1/records") {
                    for (test::JsonRecord& r : test::ParseRecordArray(m.payload)) {
                        records.push_back(std::move(r));
                    }
                }
            }
            return records.size() >= static_cast<std::size_t>(stored);
        },
        20000))
        << records.size() << " of " << stored;
    EXPECT_EQ(records.size(), static_cast<std::size_t>(stored));
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Record numbers must run 0, 1, 2 … in arrival order, which rules out gaps, duplicates and
        // reordering across messages.
        EXPECT_EQ(std::get<double>(records[k].at("record")), static_cast<double>(k));
    }
    EXPECT_TRUE(Messages().contains(QString::fromStdString("MQTT: connected to " + broker.url())))
        << Messages().toStdString();

    // After STOP the connection stands, and the window still says when it breaks.
    broker.Stop();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Messages().contains("MQTT: connection lost, the records wait: "); }, 10000))
        << Messages().toStdString();

    // The choices hold at the next start of the program.
    Start(kEnglishConfig);
    WithDialog([](TPublishForm& dialog) {
        EXPECT_TRUE(Child<QCheckBox>(dialog, "CBPublish")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(dialog, "ETopicPrefix")->text(), "station7");
    });
}

TEST_F(PublishTest, OkOnlyForChoicesThePublisherCanUse) {
    struct Case {
        bool publish;
        const char* url;
        const char* prefix;
        bool ok;
    };
    // The fifth case shows that the fields are still checked with publishing off: an empty URL and
    // prefix keep OK disabled, while an http URL with a prefix is accepted.
    const Case cases[] = {
        {true, "mqtt://broker:1883", "flowmonitor", true},
        {true, "http://broker", "flowmonitor", false},
        {false, "http://broker", "flowmonitor", true},
        {true, "mqtts://broker", "plant/+", false},
        {false, "", "", false},
    };
    WithDialog([&](TPublishForm& dialog) {
        // All cases run in one opening of the dialog, so OK must follow each edit as it happens,
        // not only the values the dialog opened with.
        for (const Case& c : cases) {
            Child<QCheckBox>(dialog, "CBPublish")->setChecked(c.publish);
            Child<QLineEdit>(dialog, "EBrokerUrl")->setText(c.url);
            Child<QLineEdit>(dialog, "ETopicPrefix")->setText(c.prefix);
            EXPECT_EQ(Child<QPushButton>(dialog, "BTPublishOK")->isEnabled(), c.ok)
                << c.url << " " << c.prefix;
        }
    });
}

} // namespace
} // namespace flow::ui
