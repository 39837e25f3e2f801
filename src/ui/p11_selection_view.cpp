/*
 * Builds the monitor settings page: a read-only table of the serial variable catalogue on the left
 * and, on the right, one button and one label per protocol 11 slot, with three command buttons
 * below. A slot button hands the table's current row to PanSelP11_VarXClick for its slot. The
 * standard and from-settings buttons change the shared SerialVarSlots through their own functions,
 * and UpdateDialog then redraws every slot label from those slots. The to-settings button writes
 * into state_.DialogParameters.P11_Vars and only emits listChanged.
 */
#include "ui/p11_selection_view.h"

#include "core/main_text_ids.h"
#include "service/p11_selection.h"
#include "ui/qt_text.h"
#include "ui/title_rows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace flow::ui {

namespace {

// Starting widths in pixels of the five catalogue columns; their count also sets the table's
// column count and how many cells of each catalogue row are read.
constexpr std::array<int, 5> kColumnWidths{30, 100, 40, 40, 65};

} // namespace

P11SelectionView::P11SelectionView(QWidget* page, SerialVarSlots& varSlots, ParameterState& state,
                                   const Texts& texts)
    : QObject(page), slots_(varSlots), state_(state), texts_(texts), grid_(new QTableWidget(page)),
      available_(new QLabel(page)), selected_(new QLabel(page)), standard_(new QPushButton(page)),
      toSetting_(new QPushButton(page)), fromSetting_(new QPushButton(page)) {
    grid_->setObjectName("StGSelectP11");
    available_->setObjectName("LSelectP11");
    available_->setBuddy(grid_);
    selected_->setObjectName("LSelectedP11");
    standard_->setObjectName("BTP11Standard");
    toSetting_->setObjectName("BTP11toSetting");
    fromSetting_->setObjectName("BTP11fromSetting");

    const auto rows = P11SelectionGrid();
    grid_->setRowCount(static_cast<int>(rows.size()));
    grid_->setColumnCount(static_cast<int>(kColumnWidths.size()));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are the font's height plus four pixels, fixed when the page is built.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < kColumnWidths.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromUtf8(rows[r][c].c_str()));
            grid_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    for (std::size_t c = 0; c < kColumnWidths.size(); ++c) {
        // The catalogue's widths are a minimum; longer names widen their column.
        grid_->setColumnWidth(static_cast<int>(c), kColumnWidths[c]);
    }
    KeepTitlesInHeader(grid_, 1);
    grid_->resizeColumnsToContents();
    // The table never gets narrower than the total width of its columns plus 30 pixels.
    grid_->setMinimumWidth(grid_->horizontalHeader()->length() + 30);
    // Row 1 becomes the current row, so a slot button clicked before the user picks a row still
    // has a row to pass.
    grid_->selectRow(1);

    auto* slotsBox = new QGridLayout;
    slotsBox->addWidget(selected_, 0, 0, 1, 2);
    for (int slot = 0; slot < SerialVarSlots::kSlotCount; ++slot) {
        // Captions count from 1 and object names from 0: slot 0 is shown as "--> Var 1" and named
        // PanSelP11_Var0.
        auto* panel = new QPushButton(QString("--> Var %1").arg(slot + 1), page);
        panel->setObjectName(QString("PanSelP11_Var%1").arg(slot));
        auto* label = new QLabel(page);
        label->setObjectName(QString("LSelP11_Var%1").arg(slot));
        label->setMinimumWidth(200);
        slotsBox->addWidget(panel, slot + 1, 0);
        slotsBox->addWidget(label, slot + 1, 1);
        panels_[static_cast<std::size_t>(slot)] = panel;
        chosen_[static_cast<std::size_t>(slot)] = label;
        // The slot index is captured by value, so each button writes its own slot; the table's
        // current row is read at click time.
        connect(panel, &QPushButton::clicked, this, [this, slot] {
            PanSelP11_VarXClick(slots_, slot, grid_->currentRow());
            UpdateDialog();
        });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(standard_);
    buttons->addWidget(toSetting_);
    buttons->addWidget(fromSetting_);
    buttons->addStretch();
    // The command buttons take the row under the last slot across both columns; the empty row
    // below takes spare height so the slots stay at the top, and column 1 gives the labels the
    // spare width.
    slotsBox->addLayout(buttons, SerialVarSlots::kSlotCount + 1, 0, 1, 2);
    slotsBox->setRowStretch(SerialVarSlots::kSlotCount + 2, 1);
    slotsBox->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(available_);
    left->addWidget(grid_);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(slotsBox, 1);

    connect(standard_, &QPushButton::clicked, this, [this] {
        BTP11StandardClick(slots_);
        UpdateDialog();
    });
    // After writing into the parameter block's list the slot labels are not redrawn here;
    // listChanged tells the settings page instead.
    connect(toSetting_, &QPushButton::clicked, this, [this] {
        BTP11toSettingClick(slots_, state_.DialogParameters.P11_Vars);
        emit listChanged();
    });
    connect(fromSetting_, &QPushButton::clicked, this, [this] {
        BTP11fromSettingClick(slots_, state_.DialogParameters.P11_Vars);
        UpdateDialog();
    });
}

void P11SelectionView::UpdateCaptions() {
    available_->setText(QtText(texts_.LangText(MainTextId::AvailableVariables)));
    selected_->setText(QtText(texts_.LangText(MainTextId::SelectedVariables)));
    for (QPushButton* panel : panels_) {
        panel->setToolTip(QtText(texts_.LangText(MainTextId::SlotHint)));
    }
    // Each entry names a button, the text id of its caption and the text id of its tooltip.
    const std::tuple<QPushButton*, int, int> buttons[] = {
        {standard_, MainTextId::StandardButton, MainTextId::StandardHint},
        {toSetting_, MainTextId::ToSettingsButton, MainTextId::ToSettingsHint},
        {fromSetting_, MainTextId::FromSettingsButton, MainTextId::FromSettingsHint},
    };
    for (const auto& [button, caption, hint] : buttons) {
        button->setText(QtText(texts_.LangText(caption)));
        button->setToolTip(QtText(texts_.LangText(hint)));
    }
    UpdateDialog();
}

void P11SelectionView::UpdateDialog() {
    for (int slot = 0; slot < SerialVarSlots::kSlotCount; ++slot) {
        const tP11& entry = slots_[slot];
        // Two upper-case hex digits after a dollar sign, then two spaces and the name: id 10 with
        // name Temp gives "$0A  Temp". Name and unit are read with explicit lengths, so they need
        // no terminating zero.
        QString text =
            QString::asprintf("$%2.2X  ", static_cast<unsigned>(entry.id)) +
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        // The unit is added in brackets only when it has text, as in "$0A  Temp [°C]".
        if (!entry.unit.empty()) {
            text +=
                " [" +
                QString::fromUtf8(entry.unit.data(), static_cast<qsizetype>(entry.unit.size())) +
                "]";
        }
        chosen_[static_cast<std::size_t>(slot)]->setText(text);
    }
}

} // namespace flow::ui
