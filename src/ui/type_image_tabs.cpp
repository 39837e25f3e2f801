/*
 * Wires the sensor-type page and the briefing page to their file operations. The constructor looks
 * up the pages' named controls, lays out their buttons and connects each button to a handler. The
 * type grid shows the type table as it would be written to the type file, one comma list per row.
 * Handlers read or write files chosen through files_, change types_ (its table, hardware names or
 * briefing), redraw with UpdateDialog, and emit typesChanged or identChanged for the owner.
 * UpdateCaptions applies the language texts to the whole window and then refills the grid.
 */
#include "ui/type_image_tabs.h"

#include "core/main_text_ids.h"
#include "measurement/workbook_export.h"
#include "sensor/briefing_files.h"
#include "sensor/briefing_workbook.h"
#include "sensor/comma_list.h"
#include "ui/control_texts.h"
#include "ui/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace flow::ui {

namespace {
// Filters are name and pattern pairs separated by '|', handed to the FileChooser.
constexpr std::string_view kTypeFileFilter = "Configurationl (*.ini)|*.ini|Alle Dateien (*.*)|*.*";
constexpr std::string_view kSaveTypeFilter = "Configuration (*.ini)|*.ini|Alle Dateien (*.*)|*.*";
constexpr std::string_view kBriefingFilter = "Text (*.txt)|*.txt|Alle Dateien (*.*)|*.*";
// Fixed grid size; UpdateDialog cuts any cells beyond 20 columns.
constexpr int kTypeGridColumns = 20;
constexpr int kTypeGridRows = 201;
// The file lines before the column header: the two marker lines.
constexpr std::size_t kTypeFileMarkers = 2;

// Each control's object name with its text table and the ids of its caption and hint, applied by
// ApplyControlTexts; kNoText marks a text that the table does not give.
constexpr ControlText kTexts[] = {
    {"BTTReadToSFile", TextTable::Main, MainTextId::ReadFileButton, MainTextId::ReadFileHint},
    {"BTTWriteToSFile", TextTable::Main, MainTextId::WriteFileButton, MainTextId::WriteFileHint},
    {"BTIdReadHWText", TextTable::Main, MainTextId::ReadHwTextButton, MainTextId::ReadHwTextHint},
    {"BTIdReadText", TextTable::Main, MainTextId::ReadTextButton, MainTextId::ReadTextHint},
    {"BTIdExport", TextTable::Main, kNoText, MainTextId::ExportBriefingHint, "Export Text"},
    {"BTSetBriefImgDir", TextTable::Main, kNoText, MainTextId::CopyBriefingsHint,
     "Brief/ Img Standard"},
    {"BTSetParDefDir", TextTable::Main, kNoText, MainTextId::CopyDefaultValuesHint,
     "ParDef Standard"},
    {"BTDelBriefImgDir", TextTable::Main, kNoText, MainTextId::DeleteImgHint, "X"},
    {"BTDelDefParDir", TextTable::Main, kNoText, MainTextId::DeletePardefHint, "X"},
    {"BTTReadToSExcel", TextTable::Main, kNoText, kNoText, "Lesen Excel"},
    {"BTIdReadExcel", TextTable::Main, kNoText, kNoText, "Lesen Excel"},
    {"BTIdConvAll", TextTable::Main, kNoText, kNoText, "alles Konvertieren"},
    {"RBImgGermanRadioButton1", TextTable::Main, kNoText, kNoText, "Deutsch"},
    {"RBImgEnglish", TextTable::Main, kNoText, kNoText, "English"},
    {"EIdItem", TextTable::Main, kNoText, MainTextId::BriefingNumberHint},
};

} // namespace

TypeImageTabs::TypeImageTabs(QWidget* typePage, QWidget* imagePage, SensorTypes& types,
                             FileChooser& files, const Texts& texts, Reporter& reporter)
    : QObject(typePage), types_(types), files_(files), texts_(texts), reporter_(reporter),
      grid_(Named<QTableWidget>(typePage, "StGToS")), textFile_(Named<QLabel>(imagePage, "LIdFEx")),
      language_(Named<QLabel>(imagePage, "LIdLang")),
      imageFile_(Named<QLabel>(imagePage, "LIdFImg")),
      item_(Named<QLineEdit>(imagePage, "EIdItem")),
      english_(Named<QRadioButton>(imagePage, "RBImgEnglish")) {
    grid_->setRowCount(kTypeGridRows);
    grid_->setColumnCount(kTypeGridColumns);
    // The header is hidden because the type file's own column-header line fills the grid's first
    // row.
    grid_->horizontalHeader()->hide();
    // Read-only view: the types change only through the file and workbook buttons.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* typeButtons = Named<QWidget>(typePage, "PanToSButtons");
    auto* typeRow = new QHBoxLayout(typeButtons);
    typeRow->setContentsMargins(0, 0, 0, 0);
    // Member-function pointers let one loop find, place and connect each button in this order.
    const std::pair<const char*, void (TypeImageTabs::*)()> typeActions[] = {
        {"BTTReadToSFile", &TypeImageTabs::BTTReadToSFileClick},
        {"BTTWriteToSFile", &TypeImageTabs::BTTWriteToSFileClick},
        {"BTIdReadHWText", &TypeImageTabs::BTIdReadHWTextClick},
        {"BTTReadToSExcel", &TypeImageTabs::BTTReadToSExcelClick},
    };
    for (const auto& [name, click] : typeActions) {
        auto* button = Named<QPushButton>(typeButtons, name);
        typeRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, click);
    }
    typeRow->addStretch();
    auto* typeLayout = new QVBoxLayout(typePage);
    typeLayout->addWidget(typeButtons);
    typeLayout->addWidget(grid_);

    auto* imageLayout = new QGridLayout(imagePage);
    // std::function holds the differing lambdas, including those that call the folder helpers
    // directly.
    const std::pair<const char*, std::function<void()>> imageActions[] = {
        {"BTIdReadText", [this] { BTIdReadTextClick(); }},
        {"BTIdExport", [this] { BTIdExportClick(); }},
        {"BTSetBriefImgDir",
         [this] { CopyBriefingFiles(types_.home(), types_.table, texts_.language(), reporter_); }},
        {"BTDelBriefImgDir", [this] { ClearDirectory(types_.home(), kImageDir, reporter_); }},
        {"BTSetParDefDir", [this] { CopyParDefFiles(types_.home(), types_.table, reporter_); }},
        {"BTDelDefParDir", [this] { ClearDirectory(types_.home(), kParDefDir, reporter_); }},
        {"BTIdReadExcel", [this] { BTIdReadExcelClick(); }},
        {"BTIdConvAll", [this] { BTIdConvAllClick(); }},
    };
    int row = 0;
    for (const auto& [name, click] : imageActions) {
        auto* button = Named<QPushButton>(imagePage, name);
        // The clearing "X" stands beside the copy of its folder.
        const bool clears = std::string_view(name).starts_with("BTDel");
        imageLayout->addWidget(button, clears ? row - 1 : row, clears ? 1 : 0);
        row += clears ? 0 : 1;
        connect(button, &QPushButton::clicked, this, click);
    }
    // The briefing a workbook import reads: its number and language.
    auto* german = Named<QRadioButton>(imagePage, "RBImgGermanRadioButton1");
    german->setChecked(true);
    item_->setText("1");
    item_->setMaximumWidth(60);
    // row − 2 is 4, the workbook-read row, so the number field and the language buttons stand
    // beside that button.
    imageLayout->addWidget(item_, row - 2, 1);
    imageLayout->addWidget(german, row - 2, 2);
    imageLayout->addWidget(english_, row - 2, 3);
    // Carriers of the briefing's file names, as the export uses them.
    for (QLabel* carrier : {textFile_, language_, imageFile_}) {
        carrier->hide();
    }
    imageLayout->setColumnStretch(4, 1);
    // Row 6, below the last button, takes the spare height.
    imageLayout->setRowStretch(row, 1);
    UpdateCaptions();
}

void TypeImageTabs::UpdateCaptions() {
    // window() reaches the top window, so the named controls on both pages get their texts.
    ApplyControlTexts(grid_->window(), kTexts, texts_);
    UpdateDialog();
}

void TypeImageTabs::UpdateDialog() {
    // clearContents drops the items but keeps the fixed 201 × 20 size.
    grid_->clearContents();
    const std::vector<std::string> lines = FormatTypeFile(types_.table);
    // The marker lines are skipped, so the column-header line lands in grid row 0 and every
    // following line one row lower.
    for (std::size_t i = kTypeFileMarkers; i < lines.size(); ++i) {
        const std::vector<std::string> cells = SplitCommaList(lines[i]);
        for (std::size_t c = 0; c < cells.size() && c < kTypeGridColumns; ++c) {
            grid_->setItem(static_cast<int>(i - kTypeFileMarkers), static_cast<int>(c),
                           new QTableWidgetItem(QString::fromStdString(cells[c])));
        }
    }
    textFile_->setText(QString::fromStdString(types_.briefing.textFile));
    language_->setText(QString::fromStdString(types_.briefing.language));
    imageFile_->setText(QString::fromStdString(types_.briefing.imageFile));
}

void TypeImageTabs::BTTReadToSFileClick() {
    // ReadTypes fills a table that was emptied before the file was chosen.
    ResetTypeTable(types_.table);
    if (const auto chosen = files_.OpenFileName({}, kTypeFileFilter, types_.home())) {
        types_.ReadTypes(*chosen);
    }
    // Also after a cancel: the emptied table leaves the menu with the built-in type only.
    emit typesChanged();
    UpdateDialog();
}

void TypeImageTabs::BTTWriteToSFileClick() {
    if (const auto chosen =
            files_.SaveFileName({}, kSaveTypeFilter, types_.home(), kTypeFileName, "")) {
        // The save dialog offers kTypeFileName in the program's home folder.
        WriteTypeFile(*chosen, types_.table, texts_, reporter_);
    }
}

void TypeImageTabs::BTIdReadHWTextClick() {
    if (const auto chosen = files_.OpenFileName({}, kTypeFileFilter, types_.home())) {
        // The status line joins the import text, the read-from-file text and the full chosen path.
        reporter_.ShowStatus(Reporter::kResultPanel, texts_.LangText(MainTextId::TextImport) +
                                                         texts_.LangText(MainTextId::ReadFromFile) +
                                                         chosen->string());
        // Only the name counts: the file is always the one in the program directory.
        ReadHwIdentFile(types_.home(), chosen->filename().string(), types_.HardwareNames, texts_,
                        reporter_);
        // Emitted for any chosen file, since the read's outcome is not checked here.
        emit identChanged();
    }
}

void TypeImageTabs::BTIdReadTextClick() {
    const auto chosen =
        files_.OpenFileName({}, kBriefingFilter, types_.home() / std::string(kImageDir));
    if (!chosen) {
        return;
    }
    // Only the file name is passed, together with the home folder and the current language.
    ReadBriefing(types_.home(), chosen->filename().string(), texts_.language(), types_.briefing,
                 reporter_);
    // The layout is rebuilt before UpdateDialog shows the briefing's file names.
    LayoutBriefing(types_.briefing, types_.home(), types_.briefingLayout);
    UpdateDialog();
    emit identChanged();
}

void TypeImageTabs::BTTReadToSExcelClick() {
    const auto chosen = files_.OpenFileName(texts_.LangText(MainTextId::ImportExcelFileTitle),
                                            kWorkbookOpenFilter, types_.home());
    // A workbook that cannot be read leaves the table as it was.
    if (chosen && ReadTypeWorkbook(*chosen, types_.table, texts_, reporter_)) {
        // Unlike BTTReadToSFileClick, typesChanged comes only after a successful read.
        emit typesChanged();
        UpdateDialog();
    }
}

void TypeImageTabs::BTIdReadExcelClick() {
    const auto chosen = files_.OpenFileName(texts_.LangText(MainTextId::ImportExcelFileTitle),
                                            kWorkbookOpenFilter, types_.home());
    if (!chosen) {
        return;
    }
    bool isNumber = false;
    // Surrounding spaces are trimmed. Text that is not a whole number, such as an empty field or
    // "1a", reports an input/output error with the file name and reads nothing.
    const int item = item_->text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        reporter_.ShowStatus(Reporter::kResultPanel, texts_.LangText(MainTextId::ExcelImport) +
                                                         texts_.LangText(MainTextId::IoError) +
                                                         chosen->filename().string());
        return;
    }
    // English if that button is checked, otherwise German.
    if (ReadBriefingWorkbook(*chosen, item,
                             english_->isChecked() ? Language::English : Language::German,
                             types_.briefing, texts_, reporter_)) {
        LayoutBriefing(types_.briefing, types_.home(), types_.briefingLayout);
        UpdateDialog();
        emit identChanged();
    }
}

void TypeImageTabs::BTIdConvAllClick() {
    const auto chosen = files_.OpenFileName(texts_.LangText(MainTextId::ImportExcelFileTitle),
                                            kWorkbookOpenFilter, types_.home());
    if (!chosen) {
        return;
    }
    // The conversion's outcome is not checked; the layout, the redraw and identChanged follow in
    // any case.
    ConvertAllBriefings(types_.home(), *chosen, types_.briefing, texts_, reporter_);
    LayoutBriefing(types_.briefing, types_.home(), types_.briefingLayout);
    UpdateDialog();
    emit identChanged();
}

void TypeImageTabs::BTIdExportClick() {
    // Exports the current briefing and emits nothing.
    ExportBriefing(types_.home(), types_.briefing, texts_, reporter_);
}

} // namespace flow::ui
