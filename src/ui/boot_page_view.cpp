/*
 * Builds the boot page's widgets in code and sends their clicks to a BootPage. That object holds
 * the checked memory space and does the memory and boot loader work on the shared DeviceMemory.
 * After every button click, UpdateDialog redraws the dump and the address fields from that memory
 * for the checked space. Captions are kept as (widget, text id) pairs so that UpdateCaptions can
 * relabel them in the current language. Writing, erasing and the download run inside a
 * SensorWriting scope on the shared waiter.
 */
#include "ui/boot_page_view.h"

#include "core/main_text_ids.h"
#include "device/boot_loader.h"
#include "device/download.h"
#include "ui/lookup.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace flow::ui {

// The view is a QObject child of the page and every widget is created with the page as parent, so
// Qt deletes them all together with the page.
BootPageView::BootPageView(QWidget* page, Link& link, DeviceMemory& memory, Prompts& prompts,
                           FileChooser& files, const SensorTypes& types, const Settings& settings,
                           std::function<void()> stop, EventLoopWaiter& waiter,
                           QAction* downloadCommand)
    : QObject(page), link_(link), memory_(memory), prompts_(prompts), files_(files), types_(types),
      settings_(settings), stop_(std::move(stop)), waiter_(waiter), page_(link, memory, prompts),
      list_(new QListWidget(page)), start_(new QLineEdit(page)), end_(new QLineEdit(page)),
      bootStart_(new QLineEdit(page)), bootEnd_(new QLineEdit(page)),
      code_(new QRadioButton("Code Flash", page)), sram_(new QRadioButton("SRAM", page)),
      eeprom_(new QRadioButton("EEPROM/ User Page", page)), fast_(new QCheckBox(page)),
      downloadCommand_(downloadCommand) {
    // The object names matter beyond display: Child below finds BTDownload by its name once the
    // buttons exist.
    const std::pair<QObject*, const char*> names[] = {
        {list_, "ListBoxBoot"},        {start_, "EditStartAddr"},
        {end_, "EditEndAddr"},         {bootStart_, "EditBootStartAddr"},
        {bootEnd_, "EditBootEndAddr"}, {code_, "RBMemCode"},
        {sram_, "RBMemSRAM"},          {eeprom_, "RBMemInEE"},
        {fast_, "ChBBootFastProg"},
    };
    for (const auto& [object, name] : names) {
        object->setObjectName(name);
    }
    // The monospace style hint makes the font fall back to another fixed-width font when Courier
    // New is missing, so the columns of the dump stay aligned.
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::Monospace);
    list_->setFont(fixed);
    // Every line of the dump is one line of the same font: the view need not measure each of
    // several thousand items before it can scroll to one.
    list_->setUniformItemSizes(true);
    // The boot sector fields only show memory_.BootStartAddr and BootEndAddr; nothing reads them
    // back.
    bootStart_->setReadOnly(true);
    bootEnd_->setReadOnly(true);
    // Code is checked at first, which matches EditChange's choice when no other space is checked.
    code_->setChecked(true);

    struct Button {
        const char* name;
        int caption;
        std::function<void()> click;
    };
    const Button buttons[] = {
        {"BTMemRead", MainTextId::ReadButton, [this] { page_.BTMemReadClick(Address()); }},
        {"BTMemWrite", MainTextId::WriteButton,
         [this] {
             // The SensorWriting lives until the write returns, so the whole write runs inside its
             // scope.
             const SensorWriting writing(waiter_);
             page_.BTMemWriteClick(Address());
         }},
        {"BTMemErase", MainTextId::DeleteButton,
         [this] {
             const SensorWriting writing(waiter_);
             // The erase also gets the current sensor type's Flag, cast to 32 bits.
             page_.BTMemEraseClick(Address(), static_cast<std::uint32_t>(types_.CurrentType.Flag));
         }},
        {"BTMemVerify", MainTextId::VerifyButton, [this] { page_.BTMemVerifyClick(Address()); }},
        {"BTOpenFileHex", MainTextId::HexImportButton, [this] { BTOpenFileHexClick(); }},
        {"BTSaveHexFile", MainTextId::HexExportButton, [this] { BTSaveHexFileClick(); }},
        {"BTStartBoot", MainTextId::StartBootButton,
         [this] { BTStartBootClick(link_, Address(), stop_); }},
        {"BTBootPing", MainTextId::PingButton, [this] { BTBootPingClick(link_, Address()); }},
        {"BTBootIdent", MainTextId::IdentButton,
         [this] { BTBootIdentClick(link_, memory_, Address()); }},
        {"BTBootReset", MainTextId::RestartButton, [this] { BTBootResetClick(link_, Address()); }},
        {"BTDownload", MainTextId::BatchDownloadButton,
         [downloadCommand] { downloadCommand->trigger(); }},
    };
    auto* layout = new QGridLayout(page);
    // The dump spans 12 rows in column 0; the groups stack in column 1 and the buttons in column
    // 2.
    layout->addWidget(list_, 0, 0, 12, 1);
    struct Group {
        const char* name;
        int caption;
        std::vector<QWidget*> members;
    };
    const Group groups[] = {
        {"GBBootMem", MainTextId::Memory, {code_, sram_, eeprom_}},
        {"GBBootAddr", MainTextId::AddressRange, {start_, end_}},
        {"GBBootBoot", MainTextId::BootSector, {bootStart_, bootEnd_}},
    };
    // Each group takes one grid row per member: memory rows 0–2, address rows 3–4, boot sector
    // rows 5–6.
    int groupRow = 0;
    for (const Group& spec : groups) {
        auto* group = new QGroupBox(page);
        group->setObjectName(spec.name);
        auto* fields = new QVBoxLayout(group);
        for (QWidget* member : spec.members) {
            fields->addWidget(member);
        }
        captions_.emplace_back(group, spec.caption);
        const int rows = static_cast<int>(spec.members.size());
        layout->addWidget(group, groupRow, 1, rows, 1);
        groupRow += rows;
    }
    auto* column = new QVBoxLayout;
    layout->addLayout(column, 0, 2, 12, 1);
    for (const Button& spec : buttons) {
        auto* button = new QPushButton(page);
        button->setObjectName(spec.name);
        // The click is copied into the lambda because the buttons array is local and gone once the
        // constructor returns. Every click, BTDownload's included, ends with a redraw.
        connect(button, &QPushButton::clicked, this, [this, click = spec.click] {
            click();
            UpdateDialog();
        });
        captions_.emplace_back(button, spec.caption);
        column->addWidget(button);
    }
    // This lookup can only work after the loop has created the button, and it must come before
    // UpdateCaptions, which sets the button's tooltip.
    download_ = Child<QPushButton>(*page, "BTDownload");
    column->addWidget(fast_);
    column->addStretch();
    captions_.emplace_back(fast_, MainTextId::FastProgramming);

    // Choosing a space, or finishing an edit of either range field, hands the fields to the page
    // at once.
    for (QRadioButton* space : {code_, sram_, eeprom_}) {
        connect(space, &QRadioButton::clicked, this, &BootPageView::EditChange);
    }
    connect(start_, &QLineEdit::editingFinished, this, &BootPageView::EditChange);
    connect(end_, &QLineEdit::editingFinished, this, &BootPageView::EditChange);
    UpdateCaptions();
}

std::uint8_t BootPageView::Address() const {
    // Read at every click, so a change of settings or of sensor type applies to the next command.
    return CurrentDeviceAddress(settings_, types_.CurrentType);
}

bool BootPageView::fastProgramming() const {
    return fast_->isChecked();
}

void BootPageView::UpdateCaptions() {
    for (const auto& [widget, id] : captions_) {
        const QString text = QtText(link_.texts().LangText(id));
        // captions_ holds buttons, fast_ among them as a QAbstractButton, and group boxes; any
        // other kind of widget would get no text.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(text);
        }
    }
    fast_->setToolTip(QtText(link_.texts().LangText(MainTextId::FastProgrammingHint)));
    // BTDownload shows the same hint as the action it triggers.
    download_->setToolTip(downloadCommand_->toolTip());
    // Fast programming is offered only when the sensor types allow the manufacturer's effects.
    fast_->setVisible(types_.effects.manufacturer);
}

void BootPageView::EditChange() {
    // EEPROM wins over SRAM; with neither checked the space is Code.
    page_.checked = eeprom_->isChecked() ? MemSpace::Eeprom
                    : sram_->isChecked() ? MemSpace::Sram
                                         : MemSpace::Code;
    // A checked space takes the range the fields show, held to its own highest address.
    page_.EditChange(start_->text().toStdString(), end_->text().toStdString());
    UpdateDialog();
}

void BootPageView::BTOpenFileHexClick() {
    const Texts& texts = link_.texts();
    // A cancelled dialog returns nothing, and then neither the memory nor the view changes.
    if (auto file =
            files_.OpenFileName(texts.LangText(MainTextId::OpenHexTitle),
                                texts.LangText(MainTextId::HexFilter), memory_.HexFileName)) {
        page_.BTOpenFileHexClick(*file);
        UpdateDialog();
    }
}

void BootPageView::BTSaveHexFileClick() {
    const Texts& texts = link_.texts();
    // The save dialog opens in the folder of the last HEX file and proposes its name.
    const std::filesystem::path last(memory_.HexFileName);
    if (auto file = files_.SaveFileName(texts.LangText(MainTextId::WriteHexTitle),
                                        texts.LangText(MainTextId::HexFilter), last.parent_path(),
                                        last.filename().string(), kHexDefaultExt)) {
        page_.BTSaveHexFileClick(*file);
    }
}

void BootPageView::UpdateDialog() {
    const BootDump dump = ListBoxBoot(memory_, page_.checked);
    list_->clear();
    for (const std::string& line : dump.lines) {
        list_->addItem(QString::fromStdString(line));
    }
    // Scrolling is done only when the dump has lines; topLine is the index of the line that comes
    // to the top.
    if (list_->count() > 0) {
        list_->scrollToItem(list_->item(static_cast<int>(dump.topLine)),
                            QAbstractItemView::PositionAtTop);
    }
    // The fields show what the memory holds for the checked space, so after EditChange they show
    // the range as the page clamped it, not as it was typed.
    start_->setText(QString::fromStdString(AddressText(memory_.StartAddr(page_.checked))));
    end_->setText(QString::fromStdString(AddressText(memory_.EndAddr(page_.checked))));
    bootStart_->setText(QString::fromStdString(AddressText(memory_.BootStartAddr)));
    bootEnd_->setText(QString::fromStdString(AddressText(memory_.BootEndAddr)));
}

void BootPageView::JmpDownloadClick() {
    const SensorWriting writing(waiter_);
    DownloadHooks hooks;
    hooks.ALStop = stop_;
    // The hooks let the download stop the running measurement, redraw this page and open a HEX
    // file by the page's own dialog.
    hooks.UpdateDialog = [this] { UpdateDialog(); };
    hooks.BTOpenFileHexClick = [this] { BTOpenFileHexClick(); };
    Download download(link_, memory_, prompts_, hooks);
    download.address = Address();
    download.acb = types_.CurrentType.ACB;
    download.ChBBootFastProg = fastProgramming();
    // Code Flash is checked in the widget and in the page before the download, so the redraw that
    // follows shows the code space.
    code_->setChecked(true);
    page_.checked = MemSpace::Code;
    download.DownLoad();
    UpdateDialog();
}

} // namespace flow::ui
