/*
 * Builds the monitor page (controls, live value fields, the diagram with two scale fields laid on
 * it, a scroll bar and a mouse label) and the table page (the measurement table with a help text
 * in the same place). Stored records and cleared slots only mark rows in the model. DisplayRefresh
 * keeps the latest values and asks the FrameThrottle, whose ShowRefresh callback writes the
 * fields, sends the marked rows and moves the scroll bar, selection and diagram to that index. The
 * scroll bar and the table selection set the store's index when the user moves them, and moving_
 * stops the page's own moves from feeding back. Cleared, Loaded and Stopped resynchronise
 * everything after bulk changes.
 */
#include "ui/monitor_page.h"

#include "core/main_text_ids.h"
#include "measurement/diagram.h"
#include "measurement/meas_cycle.h"
#include "ui/accessibility.h"
#include "ui/cursor_scroll_bar.h"
#include "ui/meas_table_model.h"
#include "ui/qt_text.h"
#include "ui/table_columns.h"
#include "ui/title_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace flow::ui {

namespace {

constexpr int kScaleFieldTop = 59;
constexpr int kScaleFieldMargin = 2;
constexpr int kScaleFieldWidth = 44;
constexpr int kScaleFieldHeight = 18;
constexpr int kColumnWidth = 60;
constexpr int kRowHeight = 15;
// Above and below the text of a row, with the grid line.
constexpr int kRowMargin = 2;

// The button follows the action's text, state and trigger through setDefaultAction. Its name is
// "BT" plus the action's name, so an action named X gives BTX.
QToolButton* CommandButton(QAction* command, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(command);
    button->setObjectName("BT" + command->objectName());
    return button;
}

// Refills a combo box while keeping the selected index where the new list allows it; for example,
// index 5 becomes 2 with three items. Signals are blocked so the refill does not fire
// currentIndexChanged and overwrite the settings.
void SetItems(QComboBox* box, const QStringList& items) {
    const int current = box->currentIndex();
    box->blockSignals(true);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(std::clamp(current, 0, static_cast<int>(items.size()) - 1));
    box->blockSignals(false);
}

} // namespace

MonitorPage::MonitorPage(QWidget* monitorPage, QWidget* tablePage, MeasStore& store,
                         Settings& settings, const Texts& texts, Commands commands)
    : QObject(monitorPage), store_(store), settings_(settings), texts_(texts),
      diagram_(new DiagramWidget(store, texts, monitorPage)),
      scrollBar_(new CursorScrollBar(monitorPage)), mouse_(new QLabel(monitorPage)),
      maxFlow_(new QLineEdit(diagram_)), maxStDev_(new QLineEdit(diagram_)),
      measTime_(new QComboBox(monitorPage)), serialMode_(new QComboBox(monitorPage)),
      volAutoReset_(new QCheckBox(monitorPage)), controls_(new QHBoxLayout),
      layout_(new QVBoxLayout(monitorPage)), flow1_(new QLineEdit(monitorPage)),
      flow2_(new QLineEdit(monitorPage)), temperature_(new QLineEdit(monitorPage)),
      table_(new QTableView(tablePage)), model_(new MeasTableModel(store, this)),
      help_(new QPlainTextEdit(tablePage)), helpButton_(new QPushButton(tablePage)),
      frames_(new FrameThrottle([this] { ShowRefresh(); }, this)) {
    const std::pair<QObject*, const char*> names[] = {
        {scrollBar_, "ScrollBar"},
        {mouse_, "LMouse"},
        {maxFlow_, "EMaxFlow"},
        {maxStDev_, "EMaxStDev"},
        {measTime_, "CBMeasTime"},
        {serialMode_, "CBSerialModeDialog"},
        {volAutoReset_, "ChBVolAutoReset"},
        {flow1_, "EFlowOut1"},
        {flow2_, "EFlowOut2"},
        {temperature_, "ETempOut"},
        {table_, "StGRead"},
        {help_, "MemoHelp"},
        {helpButton_, "BTStGridHelp"},
    };
    for (const auto& [object, name] : names) {
        object->setObjectName(name);
    }
    for (QLineEdit* field : {flow1_, flow2_, temperature_}) {
        field->setReadOnly(true);
    }
    // Scroll positions equal store slot indexes, while table rows are those indexes plus one.
    scrollBar_->setRange(0, MeasStore::kLastIndex);

    // The start, stop and clear buttons come first, then the combos and the check box. The
    // trailing stretch is what AddControl inserts in front of.
    for (QAction* command : {commands.start, commands.stop, commands.clear}) {
        controls_->addWidget(CommandButton(command, monitorPage));
    }
    controls_->addWidget(measTime_);
    controls_->addWidget(serialMode_);
    controls_->addWidget(volAutoReset_);
    controls_->addStretch();
    auto* values = new QHBoxLayout;
    values->addWidget(flow1_);
    values->addWidget(flow2_);
    values->addWidget(temperature_);
    // The scale fields sit on the diagram's top axis labels.
    diagram_->Overlay(maxFlow_,
                      {kScaleFieldMargin, kScaleFieldTop, kScaleFieldWidth, kScaleFieldHeight});
    // The right field's left edge is Diagram::kWidth − 44 − 2, mirroring the left field's 2-pixel
    // margin.
    diagram_->Overlay(maxStDev_, {Diagram::kWidth - kScaleFieldWidth - kScaleFieldMargin,
                                  kScaleFieldTop, kScaleFieldWidth, kScaleFieldHeight});

    layout_->addLayout(controls_);
    layout_->addLayout(values);
    // The diagram takes all the room the window gives the page.
    layout_->addWidget(diagram_, 1);
    layout_->addWidget(scrollBar_);
    layout_->addWidget(mouse_);

    table_->setModel(model_);
    table_->verticalHeader()->hide();
    KeepTitlesInHeader(table_, 1);
    // Watched only for font changes, which resize rows and columns.
    table_->installEventFilter(this);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SizeRows();
    help_->setReadOnly(true);
    help_->hide();
    auto* tableLayout = new QGridLayout(tablePage);
    tableLayout->addWidget(helpButton_, 0, 0, Qt::AlignLeft);
    tableLayout->addWidget(table_, 1, 0);
    // The help text shares the table's grid cell. It starts hidden, and when shown it is raised so
    // that it covers the table.
    tableLayout->addWidget(help_, 1, 0);

    connect(diagram_, &DiagramWidget::mouseText, mouse_, &QLabel::setText);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &MonitorPage::ScrollBarChange);
    // By mouse or by keyboard alike.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { StGReadSelectCell(current.row()); });
    connect(helpButton_, &QPushButton::clicked, this, &MonitorPage::BTStGridHelpClick);
    // The interval index is written to the settings directly.
    connect(measTime_, &QComboBox::currentIndexChanged, this,
            [this](int index) { settings_.measIntervalIndex = index; });
    // With float values the list holds only one entry, so its index 0 does not map to
    // kProtocolTypes[0] and the setting is left alone.
    connect(serialMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!floatValues_ && index >= 0 && index < static_cast<int>(kProtocolTypes.size())) {
            settings_.serialProtocolType = kProtocolTypes[static_cast<std::size_t>(index)];
        }
    });
    // Works on a copy of view_ and changes the scale only when the text parses. Otherwise
    // UpdateView writes the old scale back into the field. The text is parsed in the view's unit,
    // while the stored scale is divided by flowFactor.
    connect(maxFlow_, &QLineEdit::editingFinished, this, [this] {
        DiagramView view = view_;
        if (auto scale = Diagram::ParseFlowScale(maxFlow_->text().toStdString(), *view.unit)) {
            view.flowFullScale = *scale;
        }
        UpdateView(view);
    });
    connect(maxStDev_, &QLineEdit::editingFinished, this, [this] {
        DiagramView view = view_;
        if (auto scale = Diagram::ParseDeviationScale(maxStDev_->text().toStdString())) {
            view.deviationFullScale = *scale;
        }
        UpdateView(view);
    });
    // UpdateCaptions fills the combos before the stored interval index is applied. ShowIndex(0)
    // runs while displayed_ is still false, so the scroll bar cannot yet move the store.
    UpdateCaptions();
    measTime_->setCurrentIndex(settings_.measIntervalIndex);
    UpdateView(view_);
    ShowIndex(0);
}

bool MonitorPage::volAutoReset() const {
    return volAutoReset_->isChecked();
}

void MonitorPage::UpdateCaptions() {
    SetItems(measTime_, CommaTextItems(texts_.LangText(MainTextId::MeasuringIntervals)));
    // Sensors with float values speak dialog type 11 only.
    QStringList protocols = CommaTextItems(texts_.LangText(MainTextId::Protocols));
    // A protocol type missing from kProtocolTypes gives index == size, which the clamp below turns
    // into the last caption.
    const auto chosen =
        std::find(kProtocolTypes.begin(), kProtocolTypes.end(), settings_.serialProtocolType);
    int index = static_cast<int>(chosen - kProtocolTypes.begin());
    // Only the last protocol caption is kept, at index 0.
    if (floatValues_ && !protocols.isEmpty()) {
        protocols = QStringList{protocols.back()};
        index = 0;
    }
    // Blocked so the refill does not write serialProtocolType.
    serialMode_->blockSignals(true);
    serialMode_->clear();
    serialMode_->addItems(protocols);
    serialMode_->setCurrentIndex(std::clamp(index, 0, static_cast<int>(protocols.size()) - 1));
    serialMode_->blockSignals(false);
    measTime_->setToolTip(QtText(texts_.LangText(MainTextId::MeasuringInterval)));
    serialMode_->setToolTip(QtText(texts_.LangText(MainTextId::Protocol) + ": " +
                                   texts_.LangText(MainTextId::ProtocolHint)));
    volAutoReset_->setText(QtText(texts_.LangText(MainTextId::VolAutoReset)));
    maxFlow_->setToolTip(QtText(texts_.LangText(MainTextId::FlowScaleHint)));
    maxStDev_->setToolTip(QtText(texts_.LangText(MainTextId::DeviationScaleHint)));
    const std::pair<QLineEdit*, int> values[] = {{flow1_, MainTextId::Flow1},
                                                 {flow2_, MainTextId::Flow2},
                                                 {temperature_, MainTextId::Temperature}};
    for (const auto& [field, text] : values) {
        field->setToolTip(QtText(texts_.LangText(text)));
    }
    diagram_->setAccessibleName(QtText(texts_.LangText(MainTextId::Diagram)));
    diagram_->setAccessibleDescription(DiagramDescription(view_, texts_));
    QString notes;
    // Walks every id from NotesToData to NotesProtocol11 and joins the non-empty texts, one per
    // line. HelpOn and HelpOff are skipped because they are the button's captions.
    for (int id = MainTextId::NotesToData; id <= MainTextId::NotesProtocol11; ++id) {
        if (id != MainTextId::HelpOn && id != MainTextId::HelpOff && !texts_.LangText(id).empty()) {
            notes += QtText(texts_.LangText(id)) + '\n';
        }
    }
    help_->setPlainText(notes);
    // The caption names what a click will do: HelpOff while the help is showing.
    helpButton_->setText(
        QtText(texts_.LangText(!help_->isHidden() ? MainTextId::HelpOff : MainTextId::HelpOn)));
    // Redraws so that the diagram's own texts follow the new language.
    diagram_->DrawBitmapSchedule(view_);
    diagram_->DrawDiagram(store_.index());
    SizeColumns();
}

// 15 pixels where the font fits into them, taller where it does not.
void MonitorPage::SizeRows() {
    // For example, a 16-pixel font height plus the 2-pixel margin gives 18-pixel rows.
    table_->verticalHeader()->setDefaultSectionSize(
        std::max(kRowHeight, table_->fontMetrics().height() + kRowMargin));
}

void MonitorPage::SizeColumns() {
    // Widths are measured from the widest rows for the header type and serial slots, from the
    // title row and from the longest cells of a loaded file, so that loaded data fits as well.
    std::vector<TableRow> samples = WidestRows(store_.headerType(), store_.serialVarSlots());
    samples.push_back(store_.row(0));
    samples.insert(samples.end(), loadedCells_.begin(), loadedCells_.end());
    SizeTableColumns(table_, samples, kColumnWidth);
}

bool MonitorPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::FontChange) {
        SizeRows();
        SizeColumns();
    }
    // Returns the base result so the font change still reaches the table.
    return QObject::eventFilter(watched, event);
}

void MonitorPage::UpdateView(const DiagramView& view) {
    view_ = view;
    // Shown in the view's unit with six significant digits; for example, with a flowFactor of 1000
    // a full scale of 0.5 shows as 500.
    maxFlow_->setText(QString::number(view_.flowFullScale * view_.unit->flowFactor, 'g', 6));
    maxStDev_->setText(QString::number(view_.deviationFullScale, 'g', 10));
    maxStDev_->setVisible(view_.deviation);
    flow1_->setVisible(settings_.showMeasFlow1);
    flow2_->setVisible(settings_.showMeasFlow2);
    temperature_->setVisible(settings_.showMeasTemperature);
    diagram_->setAccessibleDescription(DiagramDescription(view_, texts_));
    diagram_->DrawBitmapSchedule(view_);
    diagram_->DrawDiagram(store_.index());
}

void MonitorPage::RecordStored(const MeasRecord& /*record*/, int index) {
    // Store slot i is model row i + 1, because row 0 holds the titles.
    model_->RowStored(index + 1);
}

// Shown with the next refresh, like the rows stored: a rolled-over table shows the gap ahead of
// the newest record instead of the old rows that were there.
void MonitorPage::SlotsCleared(int first, int last) {
    // Marking both ends is enough, since RowStored keeps a minimum–maximum range that covers the
    // rows between them.
    model_->RowStored(first + 1);
    model_->RowStored(last + 1);
}

void MonitorPage::DisplayRefresh(const LiveValueTexts& values, int index) {
    // Only the latest values and index are kept, so several refreshes within one frame show once.
    refreshValues_ = values;
    refreshIndex_ = index;
    frames_->Request();
}

void MonitorPage::ShowRefresh() {
    flow1_->setText(QString::fromStdString(refreshValues_.flow1));
    flow2_->setText(QString::fromStdString(refreshValues_.flow2));
    temperature_->setText(QString::fromStdString(refreshValues_.temperature));
    // From here on the scroll bar and the table selection may move the store's index.
    displayed_ = true;
    model_->ShowStoredRows();
    ShowIndex(refreshIndex_);
    SelectRow(refreshIndex_ + 1);
}

void MonitorPage::TitlesChanged() {
    model_->RowChanged(0);
    SizeColumns();
}

void MonitorPage::Cleared() {
    // Drops a pending refresh so that values from before the clear do not show. displayed_ turns
    // false, so user moves are ignored until the next refresh or load.
    frames_->Drop();
    model_->AllChanged();
    loadedCells_.clear();
    SizeColumns();
    displayed_ = false;
    ShowIndex(0);
}

void MonitorPage::AddControl(QWidget* control) {
    // Inserted before the trailing stretch, so added controls stay left of it and after those
    // already there.
    controls_->insertWidget(controls_->count() - 1, control);
}

void MonitorPage::AddRow(QWidget* row) {
    // Position 2 lies after the controls and values rows and above the diagram.
    layout_->insertWidget(2, row);
}

void MonitorPage::Stopped() {
    frames_->Flush();
    // Sends the rows still marked and moves to the store's current index.
    model_->ShowStoredRows();
    ShowIndex(store_.index());
}

void MonitorPage::Loaded() {
    // Runs after an import has filled the store. The longest loaded cells join the width samples
    // until the next clear.
    frames_->Drop();
    model_->AllChanged();
    loadedCells_ = LongestCells(store_);
    SizeColumns();
    displayed_ = true;
    ShowIndex(store_.index());
}

void MonitorPage::ShowIndex(int index) {
    // setValue emits valueChanged at once, and moving_ makes ScrollBarChange ignore it.
    moving_ = true;
    scrollBar_->setValue(index);
    moving_ = false;
    diagram_->DrawDiagram(index);
}

void MonitorPage::SelectRow(int row) {
    moving_ = true;
    table_->selectRow(row);
    moving_ = false;
}

void MonitorPage::ScrollBarChange(int position) {
    // Ignored before anything has been shown and while the page moves the bar itself.
    if (!displayed_ || moving_) {
        return;
    }
    store_.setIndex(position);
    SelectRow(position + 1);
    diagram_->DrawDiagram(position);
}

void MonitorPage::StGReadSelectCell(int row) {
    // Row 0 is the title row. Row r selects store index r − 1.
    if (!displayed_ || moving_ || row < 1) {
        return;
    }
    store_.setIndex(row - 1);
    ShowIndex(row - 1);
}

void MonitorPage::BTStGridHelpClick() {
    help_->setVisible(!!help_->isHidden());
    // Raised so that it lies over the table in the shared cell.
    help_->raise();
    helpButton_->setText(
        QtText(texts_.LangText(!help_->isHidden() ? MainTextId::HelpOff : MainTextId::HelpOn)));
}

} // namespace flow::ui
