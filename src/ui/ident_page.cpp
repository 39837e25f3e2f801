/*
 * Builds the identity page: a grid of identity rows with a scratch pad, the identify commands, the
 * device address boxes and a briefing panel. Each edit or command calls the flow layer with the
 * shared context, then UpdateIdent rebuilds the grid from context_.types, so the grid follows the
 * context rather than the widgets. The filling_ flag keeps the cellChanged signals fired during a
 * rebuild from counting as edits. UpdateCaptions reapplies texts and visibility, which depend on
 * the manufacturer and RS485 effects, and then rebuilds the grid.
 */
#include "ui/ident_page.h"

#include "core/main_text_ids.h"
#include "sensor/ident_view.h"
#include "ui/briefing_panel.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace flow::ui {

namespace {
// Items #00 to #12; a box's index equals the address it names.
constexpr int kAddresses = 13;
// Above and below the text of a grid row, with the grid line.
constexpr int kRowMargin = 6;

QStringList AddressItems() {
    QStringList items{"#00 (all)"};
    for (int a = 1; a < kAddresses; ++a) {
        // Two digits with a leading zero: 5 gives "#05".
        items << QString("#%1").arg(a, 2, 10, QChar('0'));
    }
    return items;
}

} // namespace

// Every widget is parented to the page, and this object is too, so all of them go when the page
// goes.
IdentPage::IdentPage(QWidget* page, IdentContext context, const Texts& texts, QAction* identCommand)
    : QObject(page), context_(context), texts_(texts), grid_(new QTableWidget(page)),
      scratchPad_(new QLineEdit(page)), devAddress_(new QComboBox(page)),
      newDevAddress_(new QComboBox(page)), cmdIdent_(new QPushButton(page)),
      setIdent_(new QPushButton(page)), setDevAddress_(new QPushButton(page)),
      addressLabel_(new QLabel(page)), addressGroup_(new QGroupBox(page)),
      scratchPadLabel_(new QLabel(page)), briefing_(new BriefingPanel(page)) {
    addressLabel_->setObjectName("LDevAddress");
    addressLabel_->setBuddy(devAddress_);
    addressGroup_->setObjectName("GBDevAddress");
    grid_->setObjectName("StGIdent");
    scratchPad_->setObjectName("EId_ScratchPad");
    scratchPadLabel_->setObjectName("LId_ScratchPad");
    scratchPadLabel_->setBuddy(scratchPad_);
    devAddress_->setObjectName("CBDevAddress");
    newDevAddress_->setObjectName("CBNewDevAddress");
    cmdIdent_->setObjectName("BTCmdIdent");
    setIdent_->setObjectName("BTSetIdent");
    setDevAddress_->setObjectName("BTSetDevAddress");
    auto* getIdent = new QToolButton(page);
    getIdent->setObjectName("BTGetIdent");
    // The button shares the action, so its text and enabled state follow it, and any trigger of
    // the action runs ALIdentExecute.
    getIdent->setDefaultAction(identCommand);

    // The grid has as many columns as kIdentColumnWidths has entries.
    grid_->setColumnCount(static_cast<int>(kIdentColumnWidths.size()));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The grid is as large as its rows and texts: every row in view, no caption wrapped.
    grid_->setWordWrap(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    devAddress_->addItems(AddressItems());
    newDevAddress_->addItems(AddressItems());
    // These are set before the connections below, so the starting indices are not written back
    // into the settings.
    devAddress_->setCurrentIndex(context_.settings.deviceAddress);
    newDevAddress_->setCurrentIndex(context_.settings.newDeviceAddress);

    // The grid and the scratch pad under it on the left, the commands and addresses beside them,
    // the briefing on the right.
    auto* record = new QVBoxLayout;
    record->addWidget(grid_);
    record->addWidget(scratchPadLabel_);
    record->addWidget(scratchPad_);
    record->addStretch();
    auto* commands = new QHBoxLayout;
    commands->addWidget(getIdent);
    commands->addWidget(cmdIdent_);
    commands->addWidget(setIdent_);
    commands->addStretch();
    auto* address = new QHBoxLayout;
    address->addWidget(addressLabel_);
    address->addWidget(devAddress_);
    address->addStretch();
    auto* newAddress = new QHBoxLayout(addressGroup_);
    newAddress->addWidget(newDevAddress_);
    newAddress->addWidget(setDevAddress_);
    auto* actions = new QVBoxLayout;
    actions->addLayout(commands);
    actions->addLayout(address);
    actions->addWidget(addressGroup_);
    actions->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(record);
    layout->addLayout(actions, 1);
    layout->addWidget(briefing_, 0, Qt::AlignTop);

    connect(identCommand, &QAction::triggered, this, &IdentPage::ALIdentExecute);
    connect(cmdIdent_, &QPushButton::clicked, this, &IdentPage::BTCmdIdentClick);
    connect(setIdent_, &QPushButton::clicked, this, &IdentPage::BTSetIdentClick);
    connect(setDevAddress_, &QPushButton::clicked, this, &IdentPage::BTSetDevAddressClick);
    // cellChanged also fires while UpdateIdent fills the grid; CellChanged ignores those signals.
    connect(grid_, &QTableWidget::cellChanged, this, &IdentPage::CellChanged);
    // editingFinished fires on Return and when the edit loses focus; the text is stored, then the
    // grid is rebuilt from the stored identity.
    connect(scratchPad_, &QLineEdit::editingFinished, this, [this] {
        EditScratchPad(context_.types.ident, scratchPad_->text().toStdString());
        UpdateIdent();
    });
    connect(devAddress_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, meaning no selection, is stored as address 0.
        context_.settings.deviceAddress = static_cast<std::uint8_t>(std::max(index, 0));
    });
    connect(newDevAddress_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ChooseNewDeviceAddress(context_.settings, index); });
    UpdateCaptions();
}

QComboBox* IdentPage::CreateDeviceAddressBox(QWidget* parent) {
    // A second address box for another page, kept at the same index as the first.
    devAddress2_ = new QComboBox(parent);
    devAddress2_->setObjectName("CBDevAddress2");
    devAddress2_->addItems(AddressItems());
    devAddress2_->setCurrentIndex(devAddress_->currentIndex());
    // Changing one box changes the other; an unchanged index ends the round.
    connect(devAddress2_, &QComboBox::currentIndexChanged, devAddress_,
            &QComboBox::setCurrentIndex);
    connect(devAddress_, &QComboBox::currentIndexChanged, devAddress2_,
            &QComboBox::setCurrentIndex);
    // Gives the new box its visibility and tooltip at once.
    UpdateCaptions();
    return devAddress2_;
}

void IdentPage::UpdateCaptions() {
    cmdIdent_->setText(QtText(texts_.LangText(MainTextId::CmdIdentButton)));
    setIdent_->setText(QtText(texts_.LangText(MainTextId::IdentSetButton)));
    setDevAddress_->setText(QtText(texts_.LangText(MainTextId::AddressSetButton)));
    devAddress_->setToolTip(QtText(texts_.LangText(MainTextId::DeviceAddress)));
    addressLabel_->setText(QtText(texts_.LangText(MainTextId::DeviceAddress)));
    addressGroup_->setTitle(QtText(texts_.LangText(MainTextId::Rs485Address)));
    setDevAddress_->setToolTip(QtText(texts_.LangText(MainTextId::AddressSetHint)));
    setIdent_->setToolTip(QtText(texts_.LangText(MainTextId::IdentSetHint)));
    cmdIdent_->setToolTip(QtText(texts_.LangText(MainTextId::CmdIdentHint)));
    scratchPadLabel_->setText(QtText(texts_.LangText(MainTextId::ScratchPad)));
    scratchPad_->setToolTip(QtText(texts_.LangText(MainTextId::ScratchPadHint)));
    // The identity-writing commands and the scratch pad show only with the manufacturer effect.
    const bool manufacturer = context_.types.effects.manufacturer;
    for (QWidget* control :
         {static_cast<QWidget*>(cmdIdent_), static_cast<QWidget*>(setIdent_),
          static_cast<QWidget*>(scratchPad_), static_cast<QWidget*>(scratchPadLabel_)}) {
        control->setVisible(manufacturer);
    }
    const bool rs485 = context_.types.effects.rs485;
    devAddress_->setVisible(rs485);
    addressLabel_->setVisible(rs485);
    addressGroup_->setVisible(rs485);
    // The second box exists only after CreateDeviceAddressBox has run.
    if (devAddress2_ != nullptr) {
        devAddress2_->setVisible(rs485);
        devAddress2_->setToolTip(devAddress_->toolTip());
    }
    briefing_->Show(context_.types.briefing, context_.types.briefingLayout, texts_);
    UpdateIdent();
}

void IdentPage::UpdateIdent() {
    const bool manufacturer = context_.types.effects.manufacturer;
    const IdentView view = flow::UpdateIdent(context_.types.ident, context_.types.identEntry,
                                             context_.types.HardwareNames, texts_, manufacturer,
                                             context_.types.identRead);
    // Held for the whole refill, so no setItem below reads as a user edit.
    filling_ = true;
    grid_->setRowCount(static_cast<int>(view.rows.size()));
    for (std::size_t r = 0; r < view.rows.size(); ++r) {
        const IdentRow& row = view.rows[r];
        const std::array<const std::string*, 3> cells{&row.name, &row.value, &row.meaning};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Each row gives three cells: name, value and meaning.
            auto* item = new QTableWidgetItem(QtText(*cells[c]));
            // Only the value column is editable, only with the manufacturer effect, and only on
            // rows that IdentRowEditable allows.
            const bool editable = c == 1 && manufacturer && IdentRowEditable(static_cast<int>(r));
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                                    : item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Sized after filling, because column widths and row count depend on the new content.
    SizeGrid();
    scratchPad_->setText(QtText(view.scratchPad));
    filling_ = false;
}

// Columns as wide as their widest text, at least as wide as they were drawn at first; rows as
// tall as the font needs; the grid holds them all.
void IdentPage::SizeGrid() {
    // The row height is the font height plus the margin; for example, a 16 px font gives 22 px
    // rows.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + kRowMargin);
    grid_->resizeColumnsToContents();
    int width = 2 * grid_->frameWidth();
    for (std::size_t c = 0; c < kIdentColumnWidths.size(); ++c) {
        const int column = static_cast<int>(c);
        // Each column takes the larger of its content width and its minimum from
        // kIdentColumnWidths.
        grid_->setColumnWidth(column, std::max(grid_->columnWidth(column), kIdentColumnWidths[c]));
        width += grid_->columnWidth(column);
    }
    // The height is rows times row height plus the frame; for example, 10 rows of 22 px with a 1
    // px frame give 222.
    grid_->setFixedSize(width, grid_->rowCount() * grid_->verticalHeader()->defaultSectionSize() +
                                   2 * grid_->frameWidth());
}

void IdentPage::CellChanged(int row, int column) {
    // Only edits to the value column count, and never those made during a refill.
    if (filling_ || column != 1) {
        return;
    }
    EditIdentCell(context_.types.ident, row, grid_->item(row, column)->text().toStdString());
    // Rebuilt so that the grid shows what was actually stored.
    UpdateIdent();
}

void IdentPage::ALIdentExecute() {
    const tSensorType before = context_.types.CurrentType;
    flow::ALIdentExecute(context_);
    UpdateIdent();
    // typeChanged is emitted only when identifying has changed the sensor type; the test needs
    // only operator==.
    if (!(context_.types.CurrentType == before)) {
        emit typeChanged();
    }
}

void IdentPage::BTCmdIdentClick() {
    flow::BTCmdIdentClick(context_);
    UpdateIdent();
}

void IdentPage::BTSetIdentClick() {
    // The identity is written to the sensor at the device address valid for the current type.
    flow::SetIdent(context_, CurrentDeviceAddress(context_.settings, context_.types.CurrentType));
    UpdateIdent();
}

void IdentPage::BTSetDevAddressClick() {
    flow::BTSetDevAddressClick(context_);
    // The box follows the address left in the settings; its change handler writes the same value
    // back, and the mirrored box follows.
    devAddress_->setCurrentIndex(context_.settings.deviceAddress);
}

} // namespace flow::ui
