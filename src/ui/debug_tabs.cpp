/*
 * Builds and drives two developer pages: a breakpoint list with set and get commands, and a page
 * that reads two channels' M0 tables into a grid and a bar diagram. Widgets found by name are
 * placed into new layouts, and edits change the held state (addresses_, scale_, breaks_), after
 * which UpdateDialog writes that state back into the fields. The sensor type supplies default
 * addresses and a default scale, which replace typed values only when the type's own values
 * change.
 */
#include "ui/debug_tabs.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/service_text_ids.h"
#include "parameters/input_checks.h"
#include "ui/accessibility.h"
#include "ui/control_texts.h"
#include "ui/m0_diagram_widget.h"
#include "ui/qt_text.h"
#include "ui/title_rows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace flow::ui {

namespace {

// Captions and hints that UpdateCaptions applies by object name; kNoText gives an address field a
// hint but no caption.
constexpr ControlText kTexts[] = {
    {"GBBreakPoint", TextTable::Test, ServiceTextId::BreakpointsGroup},
    {"CLBG_BreakPoint", TextTable::Test, ServiceTextId::BreakpointsItems,
     ServiceTextId::BreakpointsHint},
    {"ALSetBreak", TextTable::Test, ServiceTextId::SetResetButton, ServiceTextId::SetResetHint},
    {"ALGetBreak", TextTable::Test, ServiceTextId::GetButton, ServiceTextId::GetHint},
    {"ALReadM0Tab", TextTable::Test, ServiceTextId::ReadTableButton, ServiceTextId::ReadTableHint},
    {"ChBT1ShowCH1b", TextTable::Test, ServiceTextId::M0SeriesCh1b},
    {"ChBT1ShowCH1f", TextTable::Test, ServiceTextId::M0SeriesCh1f},
    {"ChBT1ShowCH2b", TextTable::Test, ServiceTextId::M0SeriesCh2b},
    {"ChBT1ShowCH2f", TextTable::Test, ServiceTextId::M0SeriesCh2f},
    {"LT1DiaYmin", TextTable::Test, ServiceTextId::ScaleMin},
    {"LT1DiaYmax", TextTable::Test, ServiceTextId::ScaleMax},
    {"LTestAddr1", TextTable::Test, ServiceTextId::TableCh1},
    {"LTestAddr2", TextTable::Test, ServiceTextId::TableCh2},
    {"ETestAddr1", TextTable::Test, kNoText, ServiceTextId::TableCh1Hint},
    {"ETestAddr2", TextTable::Test, kNoText, ServiceTextId::TableCh2Hint},
};

constexpr std::array<const char*, 4> kSeriesNames{"ChBT1ShowCH1b", "ChBT1ShowCH1f", "ChBT1ShowCH2b",
                                                  "ChBT1ShowCH2f"};
// Scale entries are whole microseconds from 0 to 1000, held as nanoseconds: typing 250 stores
// 250000.
constexpr int kScaleEntryLimit = 1000; // µs
constexpr int kScaleFactor = 1000;     // the tags hold ns
constexpr int kMaxAddress = 0xFFFF;

} // namespace

// breaks_ takes its link, settings and type from context_, which works only because context_ is
// declared, and so initialized, before breaks_.
DebugTabs::DebugTabs(QWidget* debugPage, QWidget* m0Page, Context context, const Texts& texts,
                     Commands commands)
    : QObject(debugPage), context_(std::move(context)), texts_(texts), commands_(commands),
      breaks_(context_.link, context_.settings, context_.types.CurrentType),
      breakList_(Named<QListWidget>(debugPage, "CLBG_BreakPoint")),
      scaleMin_(Named<QLineEdit>(m0Page, "ET1DiaYmin")),
      scaleMax_(Named<QLineEdit>(m0Page, "ET1DiaYmax")),
      m0Grid_(Named<QTableWidget>(m0Page, "StGM0Tab")), diagram_(new M0DiagramWidget(m0Page)) {
    auto* group = Named<QGroupBox>(debugPage, "GBBreakPoint");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(breakList_);
    breakList_->setParent(group);
    // Room for eight rows at one and a half line heights each: with a 14-pixel font, 8 × 14 × 3 /
    // 2 = 168 pixels.
    breakList_->setFixedHeight(8 * breakList_->fontMetrics().height() * 3 / 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton(commands_.setBreak, "BTSetBreak", group));
    buttons->addWidget(CommandButton(commands_.getBreak, "BTGetBreak", group));
    groupLayout->addLayout(buttons);
    auto* debugLayout = new QGridLayout(debugPage);
    debugLayout->addWidget(group, 0, 0);
    // Stretch in the empty column and row keeps the group at its natural size in the top-left
    // corner.
    debugLayout->setColumnStretch(1, 1);
    debugLayout->setRowStretch(1, 1);

    m0Grid_->setRowCount(kM0GridRows);
    m0Grid_->setColumnCount(kM0GridColumns);
    m0Grid_->verticalHeader()->hide();
    ShowGrid();
    KeepTitlesInHeader(m0Grid_, 1);
    m0Grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column is 52 pixels wide, and the table is fixed to their sum plus 24 pixels.
    for (int c = 0; c < kM0GridColumns; ++c) {
        m0Grid_->setColumnWidth(c, 52);
    }
    m0Grid_->setFixedWidth(kM0GridColumns * 52 + 24);
    auto* controls = new QGridLayout;
    controls->addWidget(CommandButton(commands_.readM0Tab, "BTReadM0Tab", m0Page), 0, 0, 1, 2);
    for (std::size_t ch = 0; ch < address_.size(); ++ch) {
        const int row = 1 + static_cast<int>(ch);
        address_[ch] = Named<QLineEdit>(m0Page, ch == 0 ? "ETestAddr1" : "ETestAddr2");
        address_[ch]->setMinimumWidth(90);
        controls->addWidget(BuddyLabel(address_[ch], ch == 0 ? "LTestAddr1" : "LTestAddr2"), row,
                            0);
        controls->addWidget(address_[ch], row, 1);
        connect(address_[ch], &QLineEdit::editingFinished, this, [this, ch] { AddressChange(ch); });
    }
    controls->addWidget(BuddyLabel(scaleMin_, "LT1DiaYmin"), 3, 0);
    controls->addWidget(scaleMin_, 3, 1);
    controls->addWidget(BuddyLabel(scaleMax_, "LT1DiaYmax"), 4, 0);
    controls->addWidget(scaleMax_, 4, 1);
    for (std::size_t s = 0; s < series_.size(); ++s) {
        series_[s] = Named<QCheckBox>(m0Page, kSeriesNames[s]);
        series_[s]->setChecked(true);
        // Two check boxes per row from row 5: s = 0 and 1 go to row 5, columns 0 and 1; s = 2 and
        // 3 go to row 6.
        controls->addWidget(series_[s], 5 + static_cast<int>(s) / 2, static_cast<int>(s) % 2);
        connect(series_[s], &QCheckBox::toggled, this, &DebugTabs::DrawDiagramT1);
    }
    // The grid under the controls, so that the diagram beside them fits the window's first size.
    controls->addWidget(m0Grid_, 7, 0, 1, 2);
    controls->setRowStretch(7, 1);
    auto* m0Layout = new QHBoxLayout(m0Page);
    m0Layout->addLayout(controls);
    m0Layout->addWidget(diagram_, 0, Qt::AlignTop);
    m0Layout->addStretch();

    // A user's check writes straight to breaks_; UpdateDialog blocks this signal while it sets the
    // items, so a refresh does not write back.
    connect(breakList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        breaks_.SetItem(breakList_->row(item), item->checkState() == Qt::Checked);
    });
    connect(scaleMin_, &QLineEdit::editingFinished, this,
            [this] { ScaleChange(scaleMin_, scale_.min); });
    connect(scaleMax_, &QLineEdit::editingFinished, this,
            [this] { ScaleChange(scaleMax_, scale_.max); });
    connect(commands_.setBreak, &QAction::triggered, this, &DebugTabs::ALSetBreakExecute);
    connect(commands_.getBreak, &QAction::triggered, this, &DebugTabs::ALGetBreakExecute);
    connect(commands_.readM0Tab, &QAction::triggered, this, &DebugTabs::ALReadM0TabExecute);
    // Both calls refresh the fields and the diagram; UpdateVersion takes the type's scale here
    // because typeScale_ starts empty.
    UpdateVersion();
    UpdateCaptions();
}

void DebugTabs::UpdateCaptions() {
    // The texts go to the named controls of the whole top-level window, which is reached through
    // the diagram.
    ApplyControlTexts(diagram_->window(), kTexts, texts_);
    diagram_->setAccessibleName(QtText(texts_.LangText(MainTextId::M0Diagram)));
    UpdateDialog();
    DrawDiagramT1();
}

// A scale typed in stays while the type's own does not change, as on a switch of the language.
void DebugTabs::UpdateVersion() {
    const M0Scale typeScale{context_.types.effects.ET1DiaYmin, context_.types.effects.ET1DiaYmax};
    // An empty typeScale_ never equals a scale, so the first call always adopts it; after that a
    // typed scale survives until the type's values differ.
    if (typeScale_ != typeScale) {
        typeScale_ = typeScale;
        scale_ = typeScale;
    }
    UpdateDialog();
    DrawDiagramT1();
}

void DebugTabs::UpdateDialog() {
    {
        const QSignalBlocker quiet(breakList_);
        for (int i = 0; i < breakList_->count(); ++i) {
            breakList_->item(i)->setCheckState(breaks_.ItemChecked(i) ? Qt::Checked
                                                                      : Qt::Unchecked);
        }
    }
    const std::array<std::int32_t, 2> ident{context_.types.ident.M0TabCh1,
                                            context_.types.ident.M0TabCh2};
    for (std::size_t ch = 0; ch < address_.size(); ++ch) {
        // identAddresses_ starts at -1, so the first ident record's addresses are taken; later
        // ones replace typed addresses only when they change.
        if (ident[ch] != identAddresses_[ch]) {
            identAddresses_[ch] = ident[ch];
            addresses_[ch] = ident[ch];
        }
        // Shown as '$' and at least four hex digits: address 419 (0x1A3) appears as $01a3.
        address_[ch]->setText(QtText(Format("$%4.4x", static_cast<std::uint32_t>(addresses_[ch]))));
    }
    // Integer division back to microseconds: 2500 ns shows as 2.
    scaleMin_->setText(QString::number(scale_.min / kScaleFactor));
    scaleMax_->setText(QString::number(scale_.max / kScaleFactor));
}

void DebugTabs::AddressChange(std::size_t channel) {
    QString text = address_[channel]->text().trimmed();
    // The prefix lets a bare entry such as 1a3 be read in the same '$' form the field shows.
    if (!text.startsWith('$')) {
        text.prepend('$');
    }
    if (const auto entered = ParseEntryInteger(text.toStdString())) {
        // Out-of-range values are clamped, not rejected: $12345 becomes $ffff. An unparsable entry
        // keeps the old address, and UpdateDialog then replaces the typed text.
        addresses_[channel] =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(*entered, 0, kMaxAddress));
    }
    UpdateDialog();
}

void DebugTabs::ScaleChange(QLineEdit* edit, int& limit) {
    if (const auto entered = ParseEntryInteger(edit->text().toStdString())) {
        // An entry of 1500 is clamped to 1000 µs and stored as 1000000 ns; text that does not
        // parse leaves limit unchanged.
        limit = static_cast<int>(std::clamp<std::int64_t>(*entered, 0, kScaleEntryLimit)) *
                kScaleFactor;
    }
    UpdateDialog();
    DrawDiagramT1();
}

void DebugTabs::ALSetBreakExecute() {
    breaks_.ALSetBreakExecute();
}

void DebugTabs::ALGetBreakExecute() {
    // The fields are refreshed only when the read succeeded.
    if (breaks_.ALGetBreakExecute()) {
        UpdateDialog();
    }
}

void DebugTabs::ALReadM0TabExecute() {
    const auto grid = flow::ALReadM0TabExecute(
        context_.link, context_.memory, context_.settings, context_.types.CurrentType,
        addresses_[0], addresses_[1], context_.gains(), context_.types.effects.timeResolution);
    // On a failed read, the grid, the last-read copy, the clipboard and the diagram keep their
    // state.
    if (!grid) {
        return;
    }
    grid_ = *grid;
    // gridRead_ is set only here, so M0TableRead reports nothing before the first successful read.
    gridRead_ = grid_;
    ShowGrid();
    QApplication::clipboard()->setText(QString::fromStdString(M0ClipboardText(grid_)));
    DrawDiagramT1();
}

void DebugTabs::ShowGrid() {
    for (int r = 0; r < kM0GridRows; ++r) {
        for (int c = 0; c < kM0GridColumns; ++c) {
            m0Grid_->setItem(r, c,
                             new QTableWidgetItem(QtText(
                                 grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        }
    }
}

M0Series DebugTabs::ShownSeries() const {
    M0Series shown{};
    for (std::size_t s = 0; s < series_.size(); ++s) {
        shown[s] = series_[s]->isChecked();
    }
    return shown;
}

M0Diagram DebugTabs::ShownDiagram() const {
    return flow::DrawDiagramT1(grid_, scale_, ShownSeries(), M0DiagramWidget::kWidth,
                               M0DiagramWidget::kHeight);
}

void DebugTabs::DrawDiagramT1() {
    // One reading of the check boxes serves both the drawing and its accessible description, so
    // both refer to the same series.
    const M0Series shown = ShownSeries();
    diagram_->DrawDiagramT1(grid_, scale_, shown);
    diagram_->setAccessibleDescription(M0DiagramDescription(shown, scale_, texts_));
}

} // namespace flow::ui
