/*
 * Builds the parameter pages from the page, group and control tables and keeps them in step with
 * the dialog parameter record. Construction does four things in turn: it makes a scrolling grid
 * for each page, places each group box on its page, puts each control in its group through the
 * binder for its kind, and adds the two linearisation grids with their buttons and the protocol 11
 * list. UpdateDialog normalises the record and pushes it into every control, grid and list.
 * EditChange, the grid key filter and TestFocusChanged take user entries back into the record and
 * then call UpdateDialog. busy_ is set for the whole of every redraw, so the signals that the
 * page's own setText calls raise are not read back as user edits.
 */
#include "ui/parameter_pages.h"

#include "core/flow_units.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "sensor/parameter_file_commands.h"
#include "ui/lookup.h"
#include "ui/parameter_binders.h"
#include "ui/qt_text.h"
#include "ui/title_rows.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace flow::ui {

namespace {

// The page among those the control table fills that warns first.
constexpr std::string_view kWarningPage = "TTSpecial";
// The grids are at least this many pixels wide, and tall enough for kLinGridRowsShown rows of
// their default height.
constexpr int kLinGridWidth = 200;
constexpr int kLinGridRowsShown = 14;
// The protocol 11 list always has this many rows, one for each entry of P11_Vars that ShowP11List
// reads.
constexpr int kP11Rows = 8;
// Grid row 0 holds the headers; the table's rows start at grid row 2.
constexpr int kLinFirstRow = 2;

// Converts with an explicit length because a string_view need not end in a null character; the
// names are taken as Latin-1.
QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The label of a control: its name with the control prefix replaced by "L"
// (CBF_exponent -> LF_exponent).
QString LabelName(std::string_view name) {
    // Prefixes are tried in this order and the first match wins; a name with none of them keeps
    // all its characters after the added "L".
    for (std::string_view prefix : {"CLB", "ChB", "CB", "Pan", "E"}) {
        if (name.starts_with(prefix)) {
            return "L" + Name(name.substr(prefix.size()));
        }
    }
    return "L" + Name(name);
}

// Returns the cell's item, or creates and installs an empty one. Callers can then set text and
// flags on cells the grid has not filled yet; the grid owns the new item.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

// The order matters: BuildControl looks groups up by name, so they must exist first, and the
// extras go into the GBLin and GBSerial2 groups built in the first step.
ParameterPages::ParameterPages(const PageLookup& page, Context context, QObject* parent)
    : QObject(parent), context_(context) {
    BuildGroups(page);
    for (const ParameterControl& control : ParameterControls()) {
        BuildControl(control);
    }
    BuildCalibrationExtras();
    BuildP11List();
}

QWidget* ParameterPages::widget(std::string_view name) const {
    return LookUp(widgets_, name, "parameter control");
}

QGroupBox* ParameterPages::group(std::string_view name) const {
    return LookUp(groups_, name, "group box");
}

void ParameterPages::BuildGroups(const PageLookup& page) {
    // Maps each page name to the grid of its scrolling content, so the second loop can find a
    // group's page; grids.at throws std::out_of_range for a group whose page is not in the page
    // table.
    std::map<std::string_view, QGridLayout*> grids;
    for (const ParameterPage& spec : ParameterPageTable()) {
        const std::string_view name = spec.name;
        QWidget* target = page(name);
        auto* outer = new QVBoxLayout(target);
        outer->setContentsMargins(0, 0, 0, 0);
        // Small screens scroll rather than squeeze the fields.
        auto* scroll = new QScrollArea(target);
        // A resizable widget lets the content follow the area's size; the area scrolls only once
        // the content's minimum size no longer fits.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        outer->addWidget(scroll);
        auto* content = new QWidget(scroll);
        scroll->setWidget(content);
        auto* column = new QVBoxLayout(content);
        // Only the page named by kWarningPage gets the bold warning label above its grid;
        // UpdateCaptions sets its text.
        if (name == kWarningPage) {
            warning_ = new QLabel(content);
            warning_->setObjectName("LWarning");
            warning_->setWordWrap(true);
            warning_->setStyleSheet("color: #C00000; font-weight: bold");
            column->addWidget(warning_);
            widgets_.emplace("LWarning", warning_);
        }
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        // The stretch below the grid keeps the group boxes at the top of the page.
        column->addStretch();
        grids.emplace(name, grid);
    }
    for (const ParameterGroupBox& spec : ParameterGroupBoxes()) {
        QGridLayout* grid = grids.at(spec.page);
        auto* box = new QGroupBox(grid->parentWidget());
        box->setObjectName(Name(spec.name));
        auto* layout = new QGridLayout(box);
        // Column 1, the field column of the first control column, takes the spare width of the
        // box.
        layout->setColumnStretch(1, 1);
        // Each group spans spec.rowSpan grid rows but one column, aligned to the top of its cell.
        grid->addWidget(box, spec.row, spec.column, spec.rowSpan, 1, Qt::AlignTop);
        // Group boxes go into both maps, so both widget() and group() find them; emplace keeps the
        // first entry when a name repeats.
        groups_.emplace(std::string(spec.name), box);
        widgets_.emplace(std::string(spec.name), box);
    }
    // A stretch on the column after the last used one takes the spare width, so the boxes keep
    // their natural width on the left.
    for (const auto& [name, grid] : grids) {
        grid->setColumnStretch(grid->columnCount(), 1);
    }
}

void ParameterPages::BuildControl(const ParameterControl& control) {
    QGroupBox* box = group(control.place.group);
    // The cast holds because BuildGroups gave every group box a QGridLayout.
    auto* layout = static_cast<QGridLayout*>(box->layout());
    const ControlBinder& binder = BinderFor(control.kind);
    // The binder makes the field and wires its change signals to EditChange with the field as
    // sender; EditChange uses that sender to find this control's Bound entry again.
    QWidget* field = binder.Create(box, this, [this](QObject* sender) { EditChange(sender); });
    QLabel* label = nullptr;
    field->setObjectName(Name(control.name));
    // Each control column takes two grid columns, label then field: place.column 1 puts the label
    // in grid column 2 and the field in column 3.
    const int column = 2 * control.place.column;
    // Inside captions leave the label column empty and create no QLabel, so Bound.label stays
    // null.
    if (binder.Caption() == CaptionPlace::Inside) {
        layout->addWidget(field, control.place.row, column + 1);
    } else if (control.place.caption == kNoText) {
        // Without a caption the field takes the label's room too.
        layout->addWidget(field, control.place.row, column, 1, 2);
    } else {
        label = new QLabel(box);
        label->setObjectName(LabelName(control.name));
        label->setBuddy(field);
        // An Above caption stacks the label over the field in a sub-layout that spans both grid
        // columns.
        if (binder.Caption() == CaptionPlace::Above) {
            auto* captioned = new QVBoxLayout;
            captioned->addWidget(label);
            captioned->addWidget(field);
            layout->addLayout(captioned, control.place.row, column, 1, 2);
        } else {
            layout->addWidget(label, control.place.row, column);
            layout->addWidget(field, control.place.row, column + 1);
        }
        widgets_.emplace(label->objectName().toStdString(), label);
    }
    widgets_.emplace(std::string(control.name), field);
    // bound_ keeps table order; UpdateCaptions and UpdateDialog walk the controls in this order.
    bound_.push_back({&control, &binder, field, label});
}

void ParameterPages::BuildCalibrationExtras() {
    QGroupBox* box = group("GBLin");
    auto* layout = static_cast<QGridLayout*>(box->layout());
    const std::array<std::pair<LinTableId, const char*>, 2> grids{
        {{LinTableId::Positive, "StF_linTabPos"}, {LinTableId::Negative, "StF_linTabNeg"}}};
    // The positive table goes into grid column 0 and the negative one into column 1, each with its
    // label in the row above.
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const auto [id, name] = grids[i];
        auto* label = new QLabel(box);
        label->setObjectName(i == 0 ? "LLinFPos" : "LLinFNeg");
        auto* grid = new QTableWidget(box);
        label->setBuddy(grid);
        grid->setObjectName(name);
        grid->setColumnCount(2);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        KeepTitlesInHeader(grid, kLinFirstRow);
        grid->setMinimumWidth(kLinGridWidth);
        // Rows are the font height plus 6 pixels. With a 16-pixel font, rows are 22 pixels high
        // and the minimum height is 14 × 22 = 308.
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->setMinimumHeight(kLinGridRowsShown * grid->verticalHeader()->defaultSectionSize());
        // The filter lets eventFilter take the Copy and Paste keys of this grid.
        grid->installEventFilter(this);
        // Every cell change goes to EditChange, including changes from the page's own setText
        // calls; EditChange drops the ones made while busy_ is set.
        connect(grid, &QTableWidget::itemChanged, this, [this, grid] { EditChange(grid); });
        const int column = static_cast<int>(i);
        layout->addWidget(label, 0, column);
        layout->addWidget(grid, 1, column);
        widgets_.emplace(label->objectName().toStdString(), label);
        widgets_.emplace(name, grid);
        // The first grid's caption is MainTextId::Positive and the second's is the id after it.
        linGrids_.push_back({.id = id,
                             .grid = grid,
                             .label = label,
                             .caption = MainTextId::Positive + column,
                             .shown = {}});
    }
    struct Button {
        const char* name;
        const char* caption; // the text's own caption when empty
        std::function<void()> click;
    };
    const Button buttons[] = {
        {"BTF_LinSamePos", "= Pos",
         [this] { F_LinTabMakeSameChart(Dialog(), LinTableId::Positive); }},
        {"BTF_LinSameNeg", "= Neg",
         [this] { F_LinTabMakeSameChart(Dialog(), LinTableId::Negative); }},
        {"BTF_LinTabSort", "",
         [this] { F_LinTabSortChart(Dialog(), Display().type.LinTabLastRow()); }},
    };
    auto* row = new QHBoxLayout;
    for (const Button& spec : buttons) {
        // The sort button starts with an empty caption; UpdateCaptions gives it its text.
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), box);
        button->setObjectName(spec.name);
        // Every button redraws after its action, because the actions change the dialog record
        // directly and not the widgets.
        connect(button, &QPushButton::clicked, this, [this, click = spec.click] {
            click();
            UpdateDialog();
        });
        row->addWidget(button);
        widgets_.emplace(spec.name, button);
    }
    row->addStretch();
    // The button row goes into grid row 2, under both tables.
    layout->addLayout(row, 2, 0, 1, 2);
}

void ParameterPages::BuildP11List() {
    QGroupBox* box = group("GBSerial2");
    auto* layout = static_cast<QGridLayout*>(box->layout());
    auto* label = new QLabel(box);
    label->setObjectName("LStGSetP11");
    // Two columns: the running number and the value.
    p11_ = new QTableWidget(kP11Rows, 2, box);
    p11_->setObjectName("StGSetP11");
    label->setBuddy(p11_);
    p11_->horizontalHeader()->hide();
    p11_->verticalHeader()->hide();
    // The list is read-only; its values are changed on the monitor settings page, which
    // BTserVarSelection asks for through showPage.
    p11_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p11_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    p11_->verticalHeader()->setDefaultSectionSize(p11_->fontMetrics().height() + 4);
    // The height is fixed to eight row heights plus 4 pixels.
    p11_->setFixedHeight(kP11Rows * p11_->verticalHeader()->defaultSectionSize() + 4);
    auto* show = new QPushButton(box);
    show->setObjectName("BTserVarSelection");
    connect(show, &QPushButton::clicked, this, [this] { emit showPage("TSMonSettings"); });
    layout->addWidget(label, 2, 0, 1, 2);
    layout->addWidget(p11_, 3, 0, 1, 2);
    layout->addWidget(show, 4, 0, 1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{label, p11_, show}) {
        widgets_.emplace(w->objectName().toStdString(), w);
    }
}

// Combines the transfer block of the current sensor type with the flow and volume factors of the
// unit chosen in the settings.
DisplayContext ParameterPages::Display() const {
    const FlowUnit& unit = Unit();
    return DisplayContext{TransferTypeOf(context_.types.CurrentType).block, unit.flowFactor,
                          unit.volumeFactor};
}

const FlowUnit& ParameterPages::Unit() const {
    return FlowUnitByTag(context_.settings.flowUnitTag);
}

void ParameterPages::UpdateCaptions() {
    const Texts& texts = context_.texts;
    // busy_ stays set while texts and item lists change, so the widgets' signals do not reach
    // EditChange. UpdateDialog at the end then shows the values in the new language.
    busy_ = true;
    for (const ParameterGroupBox& spec : ParameterGroupBoxes()) {
        group(spec.name)->setTitle(QtText(texts.LangText(spec.caption)));
    }
    for (const Bound& bound : bound_) {
        bound.binder->ShowItems(bound.widget, *bound.control, texts);
    }
    warning_->setText(QtText(texts.LangText(MainTextId::PageWarning)));
    const std::array<std::pair<const char*, int>, 3> hints{{
        {"BTF_LinSamePos", MainTextId::SamePosHint},
        {"BTF_LinSameNeg", MainTextId::SameNegHint},
        {"BTF_LinTabSort", MainTextId::SortHint},
    }};
    for (const auto& [name, hint] : hints) {
        widget(name)->setToolTip(QtText(texts.LangText(hint)));
    }
    static_cast<QPushButton*>(widget("BTF_LinTabSort"))
        ->setText(QtText(texts.LangText(MainTextId::SortButton)));
    static_cast<QLabel*>(widget("LStGSetP11"))
        ->setText(QtText(texts.LangText(MainTextId::P11Variables)));
    p11_->setToolTip(QtText(texts.LangText(MainTextId::P11VariablesHint)));
    auto* show = static_cast<QPushButton*>(widget("BTserVarSelection"));
    show->setText(QtText(texts.LangText(MainTextId::SerVarSelection)));
    show->setToolTip(QtText(texts.LangText(MainTextId::SerVarSelectionHint)));
    const QStringList headers = CommaTextItems(texts.LangText(MainTextId::LinHeaders));
    for (const LinGrid& lin : linGrids_) {
        // Rows 0 and 1 must exist before Cell touches them; a grid that already holds data rows
        // keeps its count.
        lin.grid->setRowCount(std::max(lin.grid->rowCount(), kLinFirstRow));
        // If the header text has fewer than two comma items, the remaining titles are left as they
        // were.
        for (int column = 0; column < 2 && column < headers.size(); ++column) {
            QTableWidgetItem* cell = Cell(lin.grid, 0, column);
            cell->setText(headers[column]);
            // With only ItemIsEnabled set, the title cells and the empty row below them can be
            // neither selected nor edited.
            cell->setFlags(Qt::ItemIsEnabled);
            Cell(lin.grid, 1, column)->setFlags(Qt::ItemIsEnabled);
        }
        // The columns share the grid's width alike: it holds the longer title twice beside the
        // scroll bar.
        int title = 0;
        for (int column = 0; column < lin.grid->columnCount(); ++column) {
            title = std::max(title, lin.grid->horizontalHeader()->sectionSizeHint(column));
        }
        // For example, a widest title of 120 pixels, a frame of 1 and a 15-pixel scroll bar give 2
        // × 120 + 2 + 15 = 257 pixels, which is more than the 200 minimum.
        lin.grid->setMinimumWidth(
            std::max(kLinGridWidth, lin.grid->columnCount() * title + 2 * lin.grid->frameWidth() +
                                        lin.grid->verticalScrollBar()->sizeHint().width()));
    }
    busy_ = false;
    UpdateDialog();
}

void ParameterPages::ApplyAvailability() {
    const VersionEffects& effects = context_.types.effects;
    // Only these four groups follow the version effects; the other groups keep their enabled state
    // here.
    const std::array<std::pair<const char*, bool>, 4> groups{{
        {"GBGeneral", effects.GBGeneral},
        {"GBSpecVol", effects.GBSpecVol},
        {"GBCalOut1", effects.GBCalOut1},
        {"GBCalOut2", effects.GBCalOut2},
    }};
    for (const auto& [name, enabled] : groups) {
        group(name)->setEnabled(enabled);
    }
}

void ParameterPages::UpdateDialog() {
    // Ignores calls made while a redraw or caption update is running, including those from button
    // actions that land inside one.
    if (busy_) {
        return;
    }
    busy_ = true;
    const DisplayContext display = Display();
    // First the fields absent for the type are cleared, then the record is normalised and each
    // correction is reported, all before anything is drawn.
    ClearAbsentFields(Dialog(), display.type);
    for (const NormalisedField& changed :
         NormaliseDialogParameters(Dialog(), display.type, context_.texts)) {
        ReportNormalised(changed);
    }
    ApplyAvailability();
    // std::all_of stops at the first control whose value cannot be displayed, so the controls
    // after it keep their old contents.
    bool shown = std::all_of(bound_.begin(), bound_.end(),
                             [&](const Bound& bound) { return ShowControl(bound, display); });
    const int lastRow = display.type.LinTabLastRow();
    // The grids and the list are drawn only when every control was; if either check fails, the
    // redraw ends in DataNotValid.
    if (shown && LinTablesDisplayable(Dialog(), lastRow)) {
        ShowLinGrids(display, lastRow);
        ShowP11List();
    } else {
        shown = false;
    }
    // busy_ is cleared before DataNotValid, so the page is no longer marked busy while the error
    // prompt is open.
    busy_ = false;
    if (!shown) {
        DataNotValid();
    }
}

bool ParameterPages::ShowControl(const Bound& bound, const DisplayContext& display) {
    const ParameterControl& control = *bound.control;
    const ParameterRecord& record = Dialog();
    // A control whose value has no display form stops here, before any of its widgets changes.
    if (!Displayable(control, record, display)) {
        return false;
    }
    const Texts& texts = context_.texts;
    const QString caption = QtText(ControlCaption(control, texts, Unit()));
    const QString hint = QtText(ControlHint(control, texts, Unit()));
    const QString text = QString::fromStdString(DisplayText(control, record, display, texts));
    const bool enabled = IsEnabled(control, record, display.type);
    bound.widget->setToolTip(hint);
    bound.widget->setEnabled(enabled);
    if (bound.label != nullptr) {
        bound.label->setText(caption);
        bound.label->setToolTip(hint);
        // A grey label tells which fields cannot be changed before the user tries.
        bound.label->setEnabled(enabled);
    }
    // The binder writes the prepared text, caption and state into its own kind of widget.
    bound.binder->Show(bound.widget, {.control = control,
                                      .record = record,
                                      .display = display,
                                      .texts = texts,
                                      .text = text,
                                      .caption = caption,
                                      .enabled = enabled});
    return true;
}

void ParameterPages::ShowLinGrids(const DisplayContext& display, int lastRow) {
    const QString unit = QString::fromUtf8(Unit().flowText.data());
    for (LinGrid& lin : linGrids_) {
        lin.label->setText(QtText(context_.texts.LangText(lin.caption)) + unit);
        lin.grid->setToolTip(QtText(context_.texts.LangText(MainTextId::LinHint)) + unit);
        // shown keeps the exact texts the grid is given, so TakeLinGrid later stores only the
        // cells that the user changed.
        lin.shown = LinGridText(Dialog(), lin.id, lastRow, display);
        const LinGridRows& rows = lin.shown;
        // Two title rows come before the data: 10 data rows make a grid of 12 rows.
        lin.grid->setRowCount(static_cast<int>(rows.size()) + kLinFirstRow);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (int column = 0; column < 2; ++column) {
                QTableWidgetItem* cell = Cell(lin.grid, static_cast<int>(r) + kLinFirstRow, column);
                cell->setText(QString::fromStdString(rows[r][static_cast<std::size_t>(column)]));
            }
        }
    }
    // The sort button is enabled only while F_LinTabTest returns false for the record up to
    // lastRow.
    widget("BTF_LinTabSort")->setEnabled(!F_LinTabTest(Dialog(), lastRow));
}

void ParameterPages::ShowP11List() {
    const auto& vars = Dialog().P11_Vars;
    for (int row = 0; row < kP11Rows; ++row) {
        Cell(p11_, row, 0)->setText(QString::number(row + 1));
        // Each value is shown as "$" and at least two upper-case hex digits: 10 shows as $0A and
        // 255 as $FF.
        Cell(p11_, row, 1)
            ->setText(QString::asprintf("$%2.2X", vars[static_cast<std::size_t>(row)]));
    }
}

void ParameterPages::ReportNormalised(const NormalisedField& changed) {
    const Texts& texts = context_.texts;
    const ParameterControl* control = FindParameterControl(changed.control);
    std::string caption = control != nullptr ? ControlCaption(*control, texts, Unit()) : "";
    // A control with an empty caption is named by its group's caption; an unknown control name
    // leaves the caption empty.
    if (caption.empty() && control != nullptr) {
        // Selections without a label of their own are named by their group.
        if (const ParameterGroupBox* box = FindParameterGroupBox(control->place.group)) {
            caption = texts.LangText(box->caption);
        }
    }
    // For example, a field changed from 26 to 10 ends the message in " 1Ah -> Ah".
    context_.reporter.AddMessage(texts.LangText(MainTextId::AdjustedByPage) + caption + " (" +
                                 std::string(changed.control) + "): " + std::string(changed.field) +
                                 Format(" %Xh -> %Xh", changed.before, changed.after));
}

void ParameterPages::DataNotValid() {
    const std::string text = context_.texts.LangText(MainTextId::DataNotValid);
    // The same text goes to the result panel status and to an error prompt whose only button is
    // Cancel.
    context_.reporter.ShowStatus(Reporter::kResultPanel, text);
    context_.prompts.Ask(PromptKind::Error, text, PromptButtons::Cancel);
}

void ParameterPages::EditChange(QObject* sender) {
    if (busy_) {
        return;
    }
    // Both searches run for every sender; at most one of them matches, since a widget is either a
    // bound control or a grid.
    const auto bound = std::find_if(bound_.begin(), bound_.end(),
                                    [sender](const Bound& b) { return b.widget == sender; });
    const auto lin = std::find_if(linGrids_.begin(), linGrids_.end(),
                                  [sender](const LinGrid& g) { return g.grid == sender; });
    // Leaving an edit, Enter and the commands that take over the focused edit must not read
    // back the rounded text the page put there: only what the user typed is taken.
    if (const auto* edit = qobject_cast<const QLineEdit*>(sender);
        edit != nullptr && !edit->isModified()) {
        return;
    }
    // Senders other than line edits, such as the grids and selection boxes, always get this far.
    const DisplayContext display = Display();
    // A control that HandledFor rejects for the current type is not taken; since it is not a grid
    // either, it is only redrawn.
    if (bound != bound_.end() && HandledFor(*bound->control, display.type)) {
        bound->binder->Take(bound->widget, {.control = *bound->control,
                                            .record = Dialog(),
                                            .display = display,
                                            .texts = context_.texts});
    } else if (lin != linGrids_.end()) {
        TakeLinGrid(*lin);
    }
    // The redraw replaces what was typed with the stored value in its display form.
    UpdateDialog();
}

LinGridRows ParameterPages::GridRows(const LinGrid& lin) const {
    LinGridRows rows;
    // Only data rows are read; cells without an item read as empty strings.
    for (int row = kLinFirstRow; row < lin.grid->rowCount(); ++row) {
        std::array<std::string, 2> cells;
        for (int column = 0; column < 2; ++column) {
            const QTableWidgetItem* item = lin.grid->item(row, column);
            cells[static_cast<std::size_t>(column)] =
                item != nullptr ? item->text().toStdString() : std::string();
        }
        rows.push_back(cells);
    }
    return rows;
}

void ParameterPages::TakeLinGrid(const LinGrid& lin) {
    const DisplayContext display = Display();
    // Only cells that differ from lin.shown are stored, bounded by the type's last table row.
    StoreLinGrid(Dialog(), lin.id, ChangedLinCells(GridRows(lin), lin.shown),
                 display.type.LinTabLastRow(), display);
}

void ParameterPages::CopyLinGrid(const LinGrid& lin) const {
    // Copies the data rows as they stand in the grid, including edits not yet taken.
    QApplication::clipboard()->setText(QString::fromStdString(LinGridClipboardText(GridRows(lin))));
}

void ParameterPages::PasteLinGrid(const LinGrid& lin) {
    // The clipboard is pasted into a copy of the grid's text, and the cells that then differ from
    // what was shown are stored. The redraw writes the result into the grid, which this method
    // does not edit directly.
    LinGridRows rows = GridRows(lin);
    PasteIntoLinGrid(rows, QApplication::clipboard()->text().toStdString());
    const DisplayContext display = Display();
    StoreLinGrid(Dialog(), lin.id, ChangedLinCells(rows, lin.shown), display.type.LinTabLastRow(),
                 display);
    UpdateDialog();
}

bool ParameterPages::eventFilter(QObject* watched, QEvent* event) {
    const auto lin = std::find_if(linGrids_.begin(), linGrids_.end(),
                                  [watched](const LinGrid& g) { return g.grid == watched; });
    // Other widgets and other event kinds pass to the base filter unchanged.
    if (lin == linGrids_.end() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool paste = key->matches(QKeySequence::Paste);
    if (!copy && !paste) {
        return QObject::eventFilter(watched, event);
    }
    // Accepting the ShortcutOverride claims the key for the grid, so a window shortcut for Copy or
    // Paste does not take it and the KeyPress that follows reaches this filter.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (copy) {
        CopyLinGrid(*lin);
    } else {
        PasteLinGrid(*lin);
    }
    // Returning true keeps the grid's own handling of the key away.
    return true;
}

void ParameterPages::TestFocusChanged() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return;
    }
    for (const LinGrid& lin : linGrids_) {
        // The focus may sit on the open cell editor inside the grid; isAncestorOf also matches the
        // grid itself.
        if (lin.grid->isAncestorOf(focus)) {
            // Leaving the cell editor hands its text to the grid.
            focus->clearFocus();
            // EditChange on the grid compares every data cell with what was shown, so the entry is
            // taken even if no itemChanged arrived.
            EditChange(lin.grid);
            return;
        }
    }
    // Other line edits go through EditChange, which ignores them unless the user modified them.
    if (qobject_cast<QLineEdit*>(focus) != nullptr) {
        EditChange(focus);
    }
}

} // namespace flow::ui
