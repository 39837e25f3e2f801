/*
 * Builds the calibration test page on `page` and connects it to a CalibrationTest held by value,
 * which holds all test state. The page has three read-only live fields, a two-column result grid,
 * and a side column with the START, STOP and SAVE buttons, the automatic check box, the threshold
 * entry, and the P11 and monitor buttons. Each record passes through NewMeasValue into `latest_`
 * and the test. The live fields are redrawn through the FrameThrottle. The grid and the START/STOP
 * enable states are redrawn after each command and whenever a record flips the running state.
 */
#include "ui/cal_test_tab.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/service_text_ids.h"
#include "ui/control_texts.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace flow::ui {

namespace {

// ETestThreshold has no caption, so ApplyControlTexts gives this line edit only its hint as a tool
// tip. The three actions get their text and hints here, and the BTTest buttons show them through
// setDefaultAction.
constexpr ControlText kTexts[] = {
    {"LTestFlow", TextTable::Test, ServiceTextId::Flow},
    {"LTestVol", TextTable::Test, ServiceTextId::Volume},
    {"LTestMTime", TextTable::Test, ServiceTextId::Time},
    {"ALTestStart", TextTable::Test, ServiceTextId::StartButton, ServiceTextId::StartHint},
    {"ALTestStop", TextTable::Test, ServiceTextId::StopButton, ServiceTextId::StopHint},
    {"ALTestSave", TextTable::Test, ServiceTextId::SaveButton, ServiceTextId::SaveHint},
    {"BTTestShowMonitor", TextTable::Test, ServiceTextId::MonitorButton,
     ServiceTextId::MonitorHint},
    {"CBTestStartautom", TextTable::Test, ServiceTextId::Automatically,
     ServiceTextId::AutomaticallyHint},
    {"LTestThreshold", TextTable::Test, ServiceTextId::Threshold},
    {"ETestThreshold", TextTable::Test, kNoText, ServiceTextId::AutomaticallyHint},
    {"BTTestP11Prepare", TextTable::Test, ServiceTextId::P11PreparationButton,
     ServiceTextId::P11PreparationHint},
};

// Column 0 takes half of this (160 px); the stretched last column fills the rest.
constexpr int kGridWidth = 320;

} // namespace

// liveFields_ is built last in the list and calls ShowLiveFields, which reads `latest_` and the
// three fields. Every control named here is created as a child of `page`.
CalTestTab::CalTestTab(QWidget* page, const Texts& texts, Commands commands, Hooks hooks)
    : QObject(page), texts_(texts), commands_(commands), hooks_(std::move(hooks)),
      flow_(Named<QLineEdit>(page, "ETestFlow")), volume_(Named<QLineEdit>(page, "ETestVol")),
      time_(Named<QLineEdit>(page, "ETestMTime")), grid_(Named<QTableWidget>(page, "StGTest")),
      automatic_(Named<QCheckBox>(page, "CBTestStartautom")),
      threshold_(Named<QLineEdit>(page, "ETestThreshold")),
      p11Prepare_(Named<QPushButton>(page, "BTTestP11Prepare")),
      liveFields_(new FrameThrottle([this] { ShowLiveFields(); }, this, page)) {
    // These fields only mirror the latest record, so typing into them is blocked.
    for (QLineEdit* live : {flow_, volume_, time_}) {
        live->setReadOnly(true);
    }
    grid_->setRowCount(kTestGridRows);
    grid_->setColumnCount(2);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnWidth(0, kGridWidth / 2);
    grid_->setFixedWidth(kGridWidth);
    // The grid is sized to show all kTestGridRows rows at the default row height, plus 4 pixels,
    // so it never needs to scroll.
    grid_->setFixedHeight(kTestGridRows * grid_->verticalHeader()->defaultSectionSize() + 4);

    // After the loop `row` is 3. Rows 0 to 2 hold the live label/field pairs, row 3 holds the grid
    // across columns 0 and 1, and the side column sits in column 2 across rows 0 to 3. Column 3
    // and row 4 stretch to keep the controls at the top left.
    auto* layout = new QGridLayout(page);
    const std::pair<const char*, QLineEdit*> live[] = {
        {"LTestFlow", flow_}, {"LTestVol", volume_}, {"LTestMTime", time_}};
    int row = 0;
    for (const auto& [label, field] : live) {
        layout->addWidget(BuddyLabel(field, label), row, 0);
        layout->addWidget(field, row, 1);
        ++row;
    }
    layout->addWidget(grid_, row, 0, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(CommandButton(commands_.start, "BTTestStart", page));
    side->addWidget(CommandButton(commands_.stop, "BTTestStop", page));
    side->addWidget(CommandButton(commands_.save, "BTTestSave", page));
    side->addSpacing(12);
    side->addWidget(automatic_);
    side->addWidget(BuddyLabel(threshold_, "LTestThreshold"));
    side->addWidget(threshold_);
    side->addSpacing(12);
    side->addWidget(p11Prepare_);
    auto* monitor = Named<QPushButton>(page, "BTTestShowMonitor");
    side->addWidget(monitor);
    side->addStretch();
    layout->addLayout(side, 0, 2, row + 1, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(row + 1, 1);

    commands_.stop->setEnabled(false);
    connect(commands_.start, &QAction::triggered, this, &CalTestTab::ALTestStartExecute);
    connect(commands_.stop, &QAction::triggered, this, &CalTestTab::ALTestStopExecute);
    connect(commands_.save, &QAction::triggered, this, &CalTestTab::ALTestSaveExecute);
    // The box only sets the flag. Any automatic start or stop happens inside test_.NewMeasValue.
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) { test_.automatic = on; });
    connect(threshold_, &QLineEdit::editingFinished, this, [this] {
        // If the text does not parse, the threshold stays as it was. ShowThreshold then rewrites
        // the field in both cases, so a rejected entry goes back to the value in use.
        if (const auto entered = ParseReal(threshold_->text().toStdString(), kTypedReal)) {
            test_.SetThresholdMlps(*entered);
        }
        ShowThreshold();
    });
    connect(p11Prepare_, &QPushButton::clicked, this, [this] { hooks_.P11Prepare(); });
    connect(monitor, &QPushButton::clicked, this, [this] { hooks_.showMonitor(); });
    ShowThreshold();
    UpdateCaptions();
}

void CalTestTab::UpdateCaptions() {
    // The names are looked up from the top-level window, not just from `page`. The grid is redrawn
    // because its texts come from `texts_` and change with the language.
    ApplyControlTexts(grid_->window(), kTexts, texts_);
    ShowGrid();
}

void CalTestTab::setP11Available(bool available) {
    p11Prepare_->setEnabled(available);
}

void CalTestTab::ShowThreshold() {
    // The stored threshold is divided by 1000 for display; for example, 2500 is shown as "2.500".
    threshold_->setText(QtText(Format("%3.3f", test_.Threshold() / 1000.0)));
}

void CalTestTab::ShowGrid() {
    // Every cell gets a new item on each call, and the table deletes the item it replaces.
    const auto rows = test_.Grid(texts_);
    for (int r = 0; r < kTestGridRows; ++r) {
        for (int c = 0; c < 2; ++c) {
            grid_->setItem(r, c,
                           new QTableWidgetItem(QtText(
                               rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        }
    }
    commands_.start->setEnabled(test_.StartEnabled());
    commands_.stop->setEnabled(test_.StopEnabled());
}

// `latest_` is kept both for the throttled live fields and as the point where a START or STOP
// command takes effect.
void CalTestTab::NewMeasValue(const MeasRecord& record) {
    latest_ = TestValuesOf(record);
    liveFields_->Request();
    // The running state is read before and after the record so that an automatic start or stop
    // caused by this record appears in the grid. Records that leave the state unchanged do not
    // redraw it.
    const bool wasRunning = test_.StopEnabled();
    test_.NewMeasValue(latest_);
    if (test_.StopEnabled() != wasRunning) {
        ShowGrid();
    }
}

void CalTestTab::ShowLiveFields() {
    const auto fields = TestLiveFields(latest_);
    // TestLiveFields returns flow, volume and time in this order.
    flow_->setText(QtText(fields[0]));
    volume_->setText(QtText(fields[1]));
    time_->setText(QtText(fields[2]));
}

void CalTestTab::ALTestStartExecute() {
    // A manual start uses the most recent record, not the next one.
    test_.ALTestStartExecute(latest_);
    ShowGrid();
}

void CalTestTab::ALTestStopExecute() {
    test_.ALTestStopExecute(latest_);
    ShowGrid();
}

void CalTestTab::ALTestSaveExecute() {
    // Saving only copies the test's text to the clipboard; neither the grid nor the test state
    // changes.
    QApplication::clipboard()->setText(QString::fromStdString(test_.SaveText(texts_)));
}

} // namespace flow::ui
