/*
 * Drives a MonitorPage attached to bare widgets and a MeasStore, and feeds it records through the
 * store as a run would. The tests then read back the flow edit and the table view that the page
 * fills. The fixture registers the page as the store's listener, so each Store call reaches the
 * page through the store and not directly. The tests call Stopped, Cleared or TitlesChanged on the
 * page to end a run or to change its titles. Table row 0 holds the titles, so store slot n appears
 * as table row n + 1.
 */
#include "gui_fixture.h"
#include "measurement/serial_vars.h"
#include "ui/monitor_page.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest/QtTest>

namespace flow::ui {
namespace {

// The monitor page over a store, as the window has it, without the window.
class MonitorPageTest : public GuiTest {
protected:
    // The constructor body runs after every member is built, so monitor_ already exists when its
    // address is handed to the store as listener.
    MonitorPageTest() {
        settings_.flowUnitTag = 0; // whole µl/s
        store_.SetHeader(3);
        store_.setListener(&monitor_);
    }

    // Stores a record of auto mode 3 with one display refresh per record.
    void Store(int flow) {
        MeasRecord r;
        r.recordNumber = store_.recordCount();
        r.timeStamp = 45000.5;
        r.valid = 1;
        r.flow = flow;
        store_.PutDataToMeasArray(r);
        store_.IncMeasuringIndex(false, 1);
    }

    QString Flow() const { return monitorPage_.findChild<QLineEdit*>("EFlowOut1")->text(); }
    int SelectedRow() const {
        return tablePage_.findChild<QTableView*>("StGRead")->currentIndex().row();
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    Settings settings_;
    SerialVarSlots slots_;
    MeasStore store_{texts_, reporter_, settings_, slots_};
    QWidget monitorPage_;
    QWidget tablePage_;
    QAction start_;
    QAction stop_;
    QAction clear_;
    // Declared last because it is built from references to the store, settings, texts, widgets and
    // actions above it, which must be constructed before it.
    MonitorPage monitor_{&monitorPage_, &tablePage_,
                         store_,        settings_,
                         texts_,        {.start = &start_, .stop = &stop_, .clear = &clear_}};
};

TEST_F(MonitorPageTest, RefreshesWithinAFrameShowTogetherAsTheNewest) {
    Store(50); // slot 0: the first refresh comes with the next record
    Store(100);
    EXPECT_EQ(Flow(), "Flow =     100 µl/s") << "the first refresh shows at once";
    EXPECT_EQ(SelectedRow(), 2) << "the refresh after the first record selects its row";
    for (int flow : {200, 300, 400}) {
        Store(flow);
    }
    EXPECT_EQ(Flow(), "Flow =     100 µl/s") << "the rest of the frame waits";
    // The held refresh arrives later from the event loop, so the check retries for up to 10 s
    // instead of reading once.
    QTRY_COMPARE_WITH_TIMEOUT(Flow(), QString("Flow =     400 µl/s"), 10000);
    // Row 5 is slot 4, the fifth record, the one with flow 400.
    EXPECT_EQ(SelectedRow(), 5);

    // Ending the run shows what waits at once.
    Store(500);
    Store(600);
    monitor_.Stopped();
    // Stopped shows the waiting refresh without the wait: 600 sits in slot 6, which is table row
    // 7.
    EXPECT_EQ(Flow(), "Flow =     600 µl/s");
    EXPECT_EQ(SelectedRow(), 7);
}

TEST_F(MonitorPageTest, RowsClearedAheadOfTheNewestAreShownEmptied) {
    Store(50);
    // Rows ahead of the write index, as a store that rolled over has them.
    for (int r = 2; r <= 13; ++r) {
        // row(r) addresses store slots, so table rows 3 .. 14 read "old" before the clear.
        store_.row(r) = {"old"};
    }
    auto* table = tablePage_.findChild<QTableView*>("StGRead");
    QSignalSpy changed(table->model(), &QAbstractItemModel::dataChanged);
    store_.ClearAhead();
    monitor_.Stopped();
    ASSERT_FALSE(changed.isEmpty());
    // The last dataChanged signal spans the rows the clear touched, and its two indexes give the
    // first and last of them.
    const auto first = changed.back()[0].value<QModelIndex>().row();
    const auto last = changed.back()[1].value<QModelIndex>().row();
    // Slot 1 is the write index: slots 2 .. 11 are cleared, table rows 3 .. 12.
    EXPECT_LE(first, 3);
    EXPECT_GE(last, 12) << "the ten rows ahead";
    EXPECT_EQ(table->model()->index(12, 0).data().toString(), "");
    // Table row 13 is slot 12, past the ten cleared slots, so it keeps its text.
    EXPECT_EQ(table->model()->index(13, 0).data().toString(), "old");
}

TEST_F(MonitorPageTest, TitlesStayInTheHeaderWhileTheRowsScroll) {
    auto* table = tablePage_.findChild<QTableView*>("StGRead");
    const QAbstractItemModel* model = table->model();
    // Passes only when each column title in row 0 equals the horizontal header text, row 0 is
    // hidden and the header shows, so that the titles live in the header and not in a visible row.
    const auto titlesInHeader = [table, model] {
        QStringList wrong;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString title = model->index(0, c).data().toString();
            if (model->headerData(c, Qt::Horizontal).toString() != title) {
                wrong << title;
            }
        }
        return wrong.isEmpty() && table->isRowHidden(0) && !table->horizontalHeader()->isHidden();
    };
    // Row 0 must hold titles at all, or the header comparison would pass on empty text.
    ASSERT_FALSE(model->index(0, 0).data().toString().isEmpty());
    EXPECT_TRUE(titlesInHeader());

    for (int flow = 0; flow < 80; ++flow) {
        Store(flow);
    }
    monitor_.Stopped();
    // The view lays out rows only once it is shown, so scrolling and rowAt need an exposed window
    // of a fixed size.
    tablePage_.resize(600, 300);
    tablePage_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tablePage_));
    table->scrollToBottom();
    EXPECT_GT(table->rowAt(0), 1) << "the first rows scrolled away";
    EXPECT_TRUE(table->horizontalHeader()->isVisible());
    EXPECT_TRUE(titlesInHeader());

    // Other titles, and a cleared table that the view reads anew.
    QSignalSpy headerChanged(model, &QAbstractItemModel::headerDataChanged);
    store_.SetHeader(11);
    monitor_.TitlesChanged();
    // TitlesChanged must announce the new titles through headerDataChanged, or the view would keep
    // the old header.
    EXPECT_FALSE(headerChanged.isEmpty());
    EXPECT_TRUE(titlesInHeader());
    monitor_.Cleared();
    EXPECT_TRUE(titlesInHeader());
}

} // namespace
} // namespace flow::ui
