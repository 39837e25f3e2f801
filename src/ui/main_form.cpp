/*
 * Builds and runs the main window: pages, commands and menus come from the static tables, are kept
 * in name maps and are looked up by name, and any miss ends the program. The constructor builds
 * the status bar, the message window, the monitor, the zero/power panel and the ident page. The
 * other views are built only after the first paint or the first request for a page, and built_
 * guards each call into them. Language, sensor type and access mode changes all end in
 * UpdateVersion, which shows or hides pages and commands and then rewrites every caption.
 * Measuring is driven by Timer2 and the cycle, imports by ImportRunner, and closing first waits
 * for a running link exchange to end.
 */
#include "ui/main_form.h"

#include "core/config_file.h"
#include "core/flow_units.h"
#include "core/main_text_ids.h"
#include "core/paths.h"
#include "service/mode_texts.h"
#include "service/p11_selection.h"
#include "spreadsheet/workbook_reader.h"
#include "ui/accessibility.h"
#include "ui/actions_and_pages.h"
#include "ui/boot_page_view.h"
#include "ui/cal_test_tab.h"
#include "ui/converter_cal_tabs.h"
#include "ui/debug_tabs.h"
#include "ui/diagram_widget.h"
#include "ui/help_window.h"
#include "ui/ident_page.h"
#include "ui/import_runner.h"
#include "ui/lookup.h"
#include "ui/main_menu.h"
#include "ui/mnemonics.h"
#include "ui/monitor_page.h"
#include "ui/p11_selection_view.h"
#include "ui/parameter_commands_view.h"
#include "ui/parameter_pages.h"
#include "ui/publish_dialog.h"
#include "ui/pw_form.h"
#include "ui/qt_text.h"
#include "ui/state_form.h"
#include "ui/tab_order.h"
#include "ui/type_image_tabs.h"
#include "ui/window_place.h"
#include "ui/zero_power_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace flow::ui {

namespace {
// Only the first interval: ALStartClick starts Timer2 with the cycle's own interval, and
// Timer2Timer follows any later change of it.
constexpr int kTimer2IntervalMs = 200;
constexpr int kPublishNewsIntervalMs = 250;
// How long closeEvent lets the waiter finish before the link is closed.
constexpr int kExitWaitMs = 1000;
// Least widths of the three status panels. CreateStatusBar indexes this by panel, so panels_ may
// hold no more than three.
constexpr std::array<int, 3> kPanelWidths{250, 500, 30};
// The pages' room at the least; the window opens at that where the screen has room, and the pages
// scroll where it has not.
constexpr QSize kClientSize{1015, 585};
// Where the message window keeps its place between runs; MONITOR.INI is the user's own file.
constexpr std::string_view kPlaceFileName = "flowmonitor.ini";
constexpr int kProgressWidth = 160;
// Steps of the progress bar's range; ShowProgress scales each done/total pair onto it.
constexpr int kProgressSteps = 1000;
// The two language entries that MILClick checks and then reads back.
constexpr ActionName kGermanTag = "MILDt";
constexpr ActionName kEnglishTag = "MILEn";
// The flow unit's menu entries by the unit's tag.
constexpr std::array<ActionName, 7> kFlowUnitItems{
    "MIFU_uls", "MIFU_mls", "MIFU_ls", "MIFU_mlmin", "MIFU_lmin", "MIFU_lhr", "MIFU_m3hr"};

// Turns a table name into a QString as Latin-1 text; the size is passed because the view need not
// end in a null.
QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The page of the main page control that holds the page control `control`.
std::string_view OuterPage(std::string_view control) {
    // Empty when no inner page control has that name, as for the main page control itself.
    const auto inner =
        std::find_if(kInnerPageControls.begin(), kInnerPageControls.end(),
                     [control](const InnerPageControl& c) { return c.control == control; });
    return inner == kInnerPageControls.end() ? std::string_view() : inner->page;
}

// The letters that Alt gives to a command or a menu entry; the menus open with others.
QString AltLetters() {
    // A shortcut counts only when it is Alt and one character: "Alt+S" adds 'S', while "Alt+F4" or
    // "Ctrl+S" add nothing. Letters may repeat.
    constexpr std::string_view alt = "Alt+";
    QString letters;
    auto add = [&letters, alt](std::string_view shortcut) {
        if (shortcut.size() == alt.size() + 1 && shortcut.starts_with(alt)) {
            letters += QChar::fromLatin1(shortcut.back());
        }
    };
    for (const ActionSpec& spec : kActions) {
        add(spec.shortcut);
    }
    for (const MenuShortcut& shortcut : kMenuShortcuts) {
        add(shortcut.shortcut);
    }
    return letters;
}

// Pages that are not always there, and what brings them.
enum class PageNeed { ServiceMode, ManufacturerMode, SensorType };
// One rule per optional page. shown points at the VersionEffects flag that must be true for the
// page to be shown, and need picks the refusal text MayShowPage gives.
struct PageRule {
    PageName page;
    PageNeed need;
    bool VersionEffects::*shown;
};
// TTSpecial's flag governs TSCal as well, so both appear and vanish together.
constexpr std::array<PageRule, 7> kPageRules{{
    {"TSTest1", PageNeed::ManufacturerMode, &VersionEffects::manufacturer},
    {"TSBoot", PageNeed::ManufacturerMode, &VersionEffects::manufacturer},
    {"TSOut1", PageNeed::SensorType, &VersionEffects::TSOut1},
    {"TSOut2", PageNeed::SensorType, &VersionEffects::TSOut2},
    {"TSMonSettings", PageNeed::SensorType, &VersionEffects::TSMonSettings},
    {"TTSpecial", PageNeed::ServiceMode, &VersionEffects::TTSpecial},
    {"TSCal", PageNeed::ServiceMode, &VersionEffects::TTSpecial},
}};
// Where ShowPage sends the user after it refuses a page.
constexpr PageName kStartPage = "TSMonitor";

// The rule that hides the page, or the page that holds its page control, from the user now.
const PageRule* HidingRule(const PageSpec& spec, const VersionEffects& effects) {
    // The chain holds the page itself plus each page that holds its parent control; a page that
    // sits directly on the main control has a chain of one name.
    std::vector<std::string_view> chain{spec.name};
    for (const InnerPageControl& inner : kInnerPageControls) {
        if (inner.control == spec.parent) {
            chain.push_back(inner.page);
        }
    }
    for (std::string_view name : chain) {
        for (const PageRule& rule : kPageRules) {
            // The first false flag in chain order wins, so a page's own rule is reported before
            // the rule of its outer page.
            if (rule.page.text() == name && !(effects.*rule.shown)) {
                return &rule;
            }
        }
    }
    return nullptr;
}

// The page of that name in the tables.
Result<PageSpec> PageNamed(std::string_view name) {
    const auto spec = std::find_if(kPages.begin(), kPages.end(),
                                   [name](const PageSpec& p) { return p.name == name; });
    // Unknown names fail with a reason instead of ending the program, because names reach ShowPage
    // as strings from other views.
    if (spec == kPages.end()) {
        return Result<PageSpec>::Failed("no page named " + std::string(name));
    }
    return *spec;
}

// The options with the system's serial ports already being looked up, while the window is built.
StartOptions ScanningAhead(StartOptions options) {
    // Without the system scan the port list passes on unchanged.
    if (options.scanSystem) {
        options.serialPorts = ScanAheadOnce(std::move(options.serialPorts));
    }
    return options;
}

} // namespace

TMainForm::TMainForm(StartOptions options, QWidget* parent)
    : QMainWindow(parent), options_(ScanningAhead(std::move(options))) {
    setObjectName("TMainForm");
    FormCreate();
}

TMainForm::~TMainForm() {
    // The pages, the message window and the import worker reach into the members (reporter,
    // store, cycle, link): they go while those still live. Left to QWidget, they would outlive
    // the members, and a field's last edit as the window hides would report into a freed
    // reporter.
    store_.setListener(nullptr);
    // Both listeners are cleared first, so no store or reporter callback reaches the views deleted
    // below.
    reporter_.setListener(nullptr);
    publish_.reset();
    delete importer_;
    // takeCentralWidget hands back the scroll area; deleting it frees the main page control and
    // every page on it.
    delete takeCentralWidget();
    delete pwForm_;
    delete help_;
    delete stateForm_;
}

QAction* TMainForm::action(ActionName name) const {
    return LookUp(actions_, name.text(), "command");
}

QMenu* TMainForm::menu(MenuName name) const {
    return LookUp(menus_, name.text(), "menu");
}

QTabWidget* TMainForm::pageControl(PageControlName name) const {
    return LookUp(pageControls_, name.text(), "page control");
}

QWidget* TMainForm::page(PageName name) const {
    return LookUp(pages_, name.text(), "page");
}

// Order matters: CreatePages, CreateActions and CreateMenu fill the name maps that every later
// action(), page() and menu() call needs, and a name that is not there yet stops the program.
void TMainForm::FormCreate() {
    CreateStatusBar();
    // The message window exists and listens to the reporter before anything else can report.
    stateForm_ = new TStateForm(reporter_, texts_, this);
    stateForm_->setPlaceFile(options_.home.config / kPlaceFileName);
    stateForm_->setPanelSink(
        [this](int panel, const std::string& text) { ShowPanel(panel, text); });
    stateForm_->setProgressSink(
        [this](std::int64_t done, std::int64_t total) { ShowProgress(done, total); });
    reporter_.setListener(stateForm_);
    importer_ = new ImportRunner(reporter_, this);
    CreatePages();
    CreateActions();
    CreateMenu();
    // Both the command and its menu entry stop a waiting exchange.
    waiter_.AddStopCommand(action("ALStop"));
    waiter_.AddStopCommand(action("MIStop"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(kTimer2IntervalMs);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    // The broker's news (connected, lost, records dropped) reach the status line while the
    // connection stands, measuring or not.
    publishNews_ = new QTimer(this);
    publishNews_->setObjectName("TimerPublishNews");
    publishNews_->setInterval(kPublishNewsIntervalMs);
    connect(publishNews_, &QTimer::timeout, this, [this] {
        if (publish_) {
            publish_->Report();
        }
    });
    // The monitor also becomes the store's listener. The cycle reads the volume auto-reset through
    // a callback, so it follows the monitor's current choice.
    monitor_ = new MonitorPage(
        page("TSMonitor"), page("TSTable"), store_, settings_, texts_,
        {.start = action("ALStart"), .stop = action("ALStop"), .clear = action("ALClear")});
    store_.setListener(monitor_);
    cycle_.setVolAutoReset([this] { return monitor_->volAutoReset(); });
    zeroPower_ = new ZeroPowerPanel({.link = link_,
                                     .prompts = prompts_,
                                     .settings = settings_,
                                     .types = types_,
                                     .cycle = cycle_},
                                    texts_,
                                    {.get = action("ALGetZero"),
                                     .automatic = action("ALSetZero"),
                                     .absolute = action("ALSetZeroAbs"),
                                     .relative = action("ALSetZeroRel"),
                                     .power = action("ALPowerOn")},
                                    page("TSMonitor"));
    monitor_->AddRow(zeroPower_);

    // Ports from the options, and the simulated interface when asked for, are added before
    // Reset_COM_USB rebuilds the interface list and its menu.
    for (const std::string& port : options_.ports) {
        interfaces_.AddNamed({InterfaceKind::Serial, port, 0, port, {}});
    }
    if (options_.simulate) {
        interfaces_.AddNamed({InterfaceKind::Simulated,
                              std::string(kSimInterfaceName),
                              0,
                              std::string(kSimInterfaceName),
                              {}});
    }
    interfaces_.setScanSystem(options_.scanSystem);
    link_.StopRequest = true;
    Reset_COM_USB();

    // The callback reads the config file into the settings and loads the publish choices from the
    // place file during the type start-up.
    types_.StartUp(settings_, prompts_, [this] {
        ReadConfigFromFile(FindFileNoCase(options_.home.config, kConfigFileName), settings_, texts_,
                           reporter_);
        LoadPublishChoices(options_.home.config / kPlaceFileName, settings_.publish);
    });
    // The converter supplies the sensor from the start; it says so once MONITOR.INI has chosen
    // the language.
    zeroPower_->SwitchSensorPower(true);
    if (!settings_.traceFile.empty()) {
        StartLineTrace(options_.home.config / settings_.traceFile);
    }
    // Settings read at start-up go to the link and to the menu checks only now, after the file has
    // been read.
    link_.retry.retries = settings_.retries;
    action("MILDt")->setChecked(settings_.language == Language::German);
    action("MILEn")->setChecked(settings_.language == Language::English);
    // Radio entries are checked by comparing their tag with the setting, e.g. the flow unit entry
    // whose tag equals settings_.flowUnitTag.
    for (const MenuEntrySpec& entry : kMenu) {
        if (entry.parent == "MIFlowUnit") {
            action(ActionName::Of(entry.name))->setChecked(entry.tag == settings_.flowUnitTag);
        } else if (entry.parent == "MIDrawDiagram") {
            action(ActionName::Of(entry.name))->setChecked(entry.tag == settings_.valuesPerRefresh);
        } else if (entry.parent == "MIDataOverflow") {
            action(ActionName::Of(entry.name))
                ->setChecked(entry.tag == static_cast<int>(settings_.overflow));
        }
    }
    action("MIShowDiaFlow1")->setChecked(settings_.showDiaFlow1);
    action("MIShowDiaFlow2")->setChecked(settings_.showDiaFlow2);
    action("MIShowStDev")->setChecked(settings_.showDiaDeviation);
    action("MIShowMeasFlow1")->setChecked(settings_.showMeasFlow1);
    action("MIShowMeasFlow2")->setChecked(settings_.showMeasFlow2);
    action("MIShowMeasTemp")->setChecked(settings_.showMeasTemperature);
    action("MIOptMessageWindow")->setChecked(settings_.messageWindow);
    // setChecked fires toggled, which CreateMenu connected to the log, so logging follows whether
    // the options name a log file.
    action("MILogReport")->setChecked(options_.logFile.has_value());
    // Applies the loaded unit and series to the monitor's view, as a click on those entries would.
    MIFUClick(settings_.flowUnitTag);
    MIShowDiagramClick();

    pageControl("PC1")->setCurrentWidget(page("TSMonitor"));
    // The probe result also gates the spreadsheet import in UpdateMeasActions.
    spreadsheetAvailable_ = ProbeSpreadsheet();
    action("MIExportExcel")->setEnabled(spreadsheetAvailable_);
    UpdateMeasActions();
    reporter_.ShowStatus(Reporter::kVersionPanel, std::string(kVersionText));
    // The access codes come from the same config file. The form is moved so that its top-left
    // corner sits at the screen's centre.
    pwForm_ = new TPWForm(settings_,
                          LoadAccessCodes(FindFileNoCase(options_.home.config, kConfigFileName)),
                          waiter_, this);
    if (const QScreen* shown = screen()) {
        pwForm_->move(shown->availableGeometry().center());
    }
    connect(action("MIChangeMode"), &QAction::triggered, pwForm_, &QWidget::show);
    // A mode change reapplies the current type, which can show or hide the mode-bound pages.
    connect(pwForm_, &TPWForm::modeChanged, this, [this] {
        types_.ApplyCurrentType(settings_);
        UpdateVersion();
    });
    ident_ = new IdentPage(page("TSIdent"),
                           {.link = link_,
                            .memory = memory_,
                            .types = types_,
                            .settings = settings_,
                            .prompts = prompts_,
                            .ALStop = [this] { ALStopExecute(); }},
                           texts_, action("ALIdent"));
    // The ident page's second address box goes onto the monitor page.
    monitor_->AddControl(ident_->CreateDeviceAddressBox(page("TSMonitor")));
    // BootStartClick goes through ShowPage, which builds the pages even when it refuses, so boot_
    // exists when JmpDownloadClick runs.
    connect(action("ALDownload"), &QAction::triggered, this, [this] {
        BootStartClick();
        boot_->JmpDownloadClick();
    });
    connect(ident_, &IdentPage::typeChanged, this, [this] {
        RebuildVersionMenu();
        UpdateVersion();
    });
    RebuildVersionMenu();
    UpdateVersion();
    // A page control shows a page by a click on its tab too.
    for (const auto& [name, control] : pageControls_) {
        connect(control, &QTabWidget::currentChanged, this, &TMainForm::BuildPages);
    }
    // The window gets the page control's size hint, at least kClientSize, plus the heights of the
    // menu bar and the status bar.
    const QSize pages = pageControl("PC1")->minimumSizeHint().expandedTo(kClientSize);
    OpenAt({pages.width(),
            pages.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height()});
}

void TMainForm::BuildPages() {
    // Runs once. Later calls return at once, and so do calls made while building, such as a tab
    // change during construction.
    if (built_ != Pages::StartOnly) {
        return;
    }
    built_ = Pages::Building;
    // The message window opens with them: a second window would hold up the first paint too.
    stateForm_->setVisible(action("MIOptMessageWindow")->isChecked());
    boot_ = new BootPageView(
        page("TSBoot"), link_, memory_, prompts_, files_, types_, settings_,
        [this] { ALStopExecute(); }, waiter_, action("ALDownload"));
    // Parameter pages come before the test tabs: the calibration callback in CreateTestTabs uses
    // parameterPages_ and parameterCommands_.
    CreateParameterPages();
    CreateTestTabs();
    // built_ is set before UpdateVersion, so that call also updates the views just built.
    built_ = Pages::All;
    UpdateVersion();
    reporter_.AddMessage("Sensor: " + types_.CurrentType.TextTy);
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Only the first paint schedules the building.
    if (!painted_) {
        painted_ = true;
        // Once this paint has reached the screen.
        QTimer::singleShot(0, this, [this] {
            emit firstPainted();
            BuildPages();
        });
    }
}

// Fits the size into the available area of the window's screen, or of the primary screen, counting
// the frame. The message window is then placed from the main window's frame and the same area.
void TMainForm::OpenAt(QSize size) {
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    // Without any screen the size is used as it is.
    if (shown == nullptr) {
        resize(size);
        return;
    }
    const QRect available = shown->availableGeometry();
    setGeometry(FitInside(available, size, FrameMargins(*this)));
    stateForm_->Place(frameGeometry(), available);
}

void TMainForm::CreateParameterPages() {
    parameterPages_ =
        new ParameterPages([this](std::string_view name) { return page(PageName::Of(name)); },
                           {.state = parameters_,
                            .types = types_,
                            .settings = settings_,
                            .texts = texts_,
                            .reporter = reporter_,
                            .prompts = prompts_},
                           this);
    // The commands view works on the same parameter state as the pages it is given.
    parameterCommands_ = new ParameterCommandsView(page("TSSet"), *parameterPages_,
                                                   {.link = link_,
                                                    .memory = memory_,
                                                    .state = parameters_,
                                                    .prompts = prompts_,
                                                    .files = files_,
                                                    .types = types_,
                                                    .settings = settings_,
                                                    .home = options_.home.data,
                                                    .ALStop = [this] { ALStopExecute(); },
                                                    .waiter = waiter_},
                                                   {.read = action("ALReadParameter"),
                                                    .write = action("ALWriteParameter"),
                                                    .verify = action("ALVerifyParameter"),
                                                    .standard = action("ALSetStandard")});
    p11Selection_ =
        new P11SelectionView(page("TSMonSettings"), serialVarSlots_, parameters_, texts_);
    // Requests from the parameter pages go through OpenPage, so the mode and type rules still
    // apply.
    connect(parameterPages_, &ParameterPages::showPage, this,
            [this](const QString& name) { OpenPage(PageName::Of(name.toStdString())); });
    // A changed P11 list brings TSOut2 to the front and refreshes the parameter pages.
    connect(p11Selection_, &P11SelectionView::listChanged, this, [this] {
        OpenPage("TSOut2");
        parameterPages_->UpdateDialog();
    });
    // The pages never show an empty block.
    parameterCommands_->ALSetStandardExecute();
}

void TMainForm::CreateTestTabs() {
    calTest_ = new CalTestTab(
        page("TSMeas"), texts_,
        {.start = action("ALTestStart"),
         .stop = action("ALTestStop"),
         .save = action("ALTestSave")},
        {.P11Prepare = [this] { BTTestP11PrepareClick(); },
         .showMonitor = [this] { pageControl("PC1")->setCurrentWidget(page("TSMonitor")); }});
    // Each stored record goes to the test tab and, while a feed runs, to the publisher along with
    // the store's row 0 and header type.
    store_.setNewMeasValue([this](const MeasRecord& record) {
        calTest_->NewMeasValue(record);
        if (publish_) {
            publish_->RecordStored(record, store_.row(0), store_.headerType(), serialVarSlots_);
        }
    });
    debug_ = new DebugTabs(page("TSDebug"), page("TSM0Tab"),
                           {.link = link_,
                            .memory = memory_,
                            .settings = settings_,
                            .types = types_,
                            .gains =
                                [this] {
                                    // The gains are read at each call, so they follow the current
                                    // dialog parameters.
                                    const ParameterRecord& r = parameters_.DialogParameters;
                                    return M0Gains{r.M0_max_gain, r.M0_gain_step};
                                }},
                           texts_,
                           {.setBreak = action("ALSetBreak"),
                            .getBreak = action("ALGetBreak"),
                            .readM0Tab = action("ALReadM0Tab")});
    // A new identification brings new M0 table addresses.
    connect(action("ALIdent"), &QAction::triggered, debug_, &DebugTabs::UpdateDialog);
    converterCal_ = new ConverterCalTabs(
        page("TSUSBConv"), page("TSTestCal"),
        {.link = link_,
         .settings = settings_,
         .types = types_,
         .power = [this]() -> SensorPower& { return zeroPower_->power(); },
         .writeCalibration =
             [this](const std::array<TmpOutputCal, 2>& outputs) {
                 // The temporary calibration goes into the dialog record, the pages show it, and
                 // it is written as if sent by BTSetCalCurrT.
                 CopyTmpCalToRecord(outputs, parameters_.DialogParameters);
                 parameterPages_->UpdateDialog();
                 parameterCommands_->ALWriteParameterExecute(WriteSender::BTSetCalCurrT);
             }},
        texts_, {.power = action("ALPowerOn"), .testInput = action("ALTestInput")});
    typeImage_ = new TypeImageTabs(page("TSTypeOfSensor"), page("TSImage"), types_, files_, texts_,
                                   reporter_);
    // A changed type list rebuilds the type menu, checks that the version is still valid and
    // redoes everything that depends on the version.
    connect(typeImage_, &TypeImageTabs::typesChanged, this, [this] {
        types_.RebuildMenu();
        types_.TestValidVersion();
        types_.UpdateVersion(settings_);
        RebuildVersionMenu();
        UpdateVersion();
    });
    connect(typeImage_, &TypeImageTabs::identChanged, ident_, &IdentPage::UpdateCaptions);
}

void TMainForm::BTTestP11PrepareClick() {
    // Prepares the slots and settings, shows the chosen interval in CBMeasTime, then starts
    // through the ALStart command so that the usual start path runs.
    BTTestP11Prepare(serialVarSlots_, settings_);
    Child<QComboBox>(*this, "CBMeasTime")->setCurrentIndex(settings_.measIntervalIndex);
    action("ALStart")->trigger();
}

void TMainForm::CreateStatusBar() {
    statusBar()->setObjectName("SBar");
    // The panels are named SBarPanel0 to SBarPanel2; only panel 1 stretches into the spare width.
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("SBarPanel%1").arg(i));
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName("SBarProgress");
    progress_->setMaximumWidth(kProgressWidth);
    // The bar stays hidden until ShowProgress gets a positive total.
    progress_->hide();
    statusBar()->addPermanentWidget(progress_);
}

void TMainForm::ShowProgress(std::int64_t done, std::int64_t total) {
    // A total of zero or less, as Poll sends when an import ends, hides the bar.
    if (total <= 0) {
        progress_->hide();
        return;
    }
    // QProgressBar counts in int; per mille is fine enough for the eye.
    progress_->setRange(0, kProgressSteps);
    // done is clamped to 0..total first; e.g. done 3 and total 7 give 3 × 1000 / 7 = 428 steps.
    progress_->setValue(
        static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * kProgressSteps / total));
    progress_->show();
}

void TMainForm::ShowPanel(int panel, const std::string& text) {
    // Panel numbers outside the array are ignored.
    if (panel >= 0 && panel < static_cast<int>(panels_.size())) {
        panels_[static_cast<std::size_t>(panel)]->setText(QtText(text));
    }
}

void TMainForm::CreatePages() {
    // The least size on the main control makes the scroll area scroll instead of the window
    // growing.
    auto* pc1 = new QTabWidget;
    pc1->setObjectName(Name(kMainPageControl));
    pc1->setMinimumSize(kClientSize);
    // A window smaller than the pages' least size (a small screen, a large scale factor) scrolls
    // them, so that it never has to grow past the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("PC1Scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pc1);
    setCentralWidget(scroll);
    pageControls_.emplace(kMainPageControl, pc1);
    // kPages must list each page that holds an inner control before the pages placed on that
    // control, because pageControl() stops the program on a name not yet registered.
    for (const PageSpec& spec : kPages) {
        auto* widget = new QWidget(this);
        widget->setObjectName(Name(spec.name));
        pages_.emplace(std::string(spec.name), widget);
        pageControl(PageControlName::Of(spec.parent))->addTab(widget, Name(spec.name));
        // A page on the main control keeps its reading order within itself; any other page keeps
        // it within the outer page that holds its control.
        KeepReadingOrder(widget, spec.parent == kMainPageControl
                                     ? widget
                                     : page(PageName::Of(OuterPage(spec.parent))));
        // The parameter and service pages hold page controls of their own.
        for (const InnerPageControl& inner : kInnerPageControls) {
            if (spec.name == inner.page) {
                auto* control = new QTabWidget(widget);
                control->setObjectName(Name(inner.control));
                // The inner control fills its page through a vertical layout.
                auto* layout = new QVBoxLayout(widget);
                layout->addWidget(control);
                pageControls_.emplace(std::string(inner.control), control);
            }
        }
    }
}

void TMainForm::CreateActions() {
    // Each command is added to the window with an application-wide shortcut, so the shortcut also
    // works while another window of the program has focus.
    for (const ActionSpec& spec : kActions) {
        auto* command = new QAction(this);
        command->setObjectName(Name(spec.name));
        if (!spec.shortcut.empty()) {
            command->setShortcut(QKeySequence(Name(spec.shortcut)));
            command->setShortcutContext(Qt::ApplicationShortcut);
        }
        addAction(command);
        actions_.emplace(std::string(spec.name), command);
    }
    connect(action("ALShowMonitor"), &QAction::triggered, this, &TMainForm::ALShowMonitorExecute);
    connect(action("ALResetUSB"), &QAction::triggered, this, &TMainForm::ALResetUSBExecute);
    connect(action("ALEnd"), &QAction::triggered, this, &QWidget::close);
    connect(action("ALStart"), &QAction::triggered, this, &TMainForm::ALStartClick);
    connect(action("ALStop"), &QAction::triggered, this, &TMainForm::ALStopExecute);
    connect(action("ALClear"), &QAction::triggered, this, [this] { cycle_.ALClearExecute(); });
    connect(action("ALResetSensor"), &QAction::triggered, this,
            [this] { cycle_.ALResetSensorExecute(); });
    connect(action("ALResetVol"), &QAction::triggered, this,
            [this] { cycle_.ALResetVolExecute(); });
}

void TMainForm::CreateMenu() {
    menuBar()->setObjectName("MainMenu");
    std::map<std::string, QActionGroup*, std::less<>> groups;
    // kMenu must list each menu before its entries, since menu() stops the program on a parent not
    // yet created. Submenus are stored both as menus and as actions.
    for (const MenuEntrySpec& entry : kMenu) {
        QMenu* parent = entry.parent.empty() ? nullptr : menu(MenuName::Of(entry.parent));
        if (entry.kind == EntryKind::Menu) {
            QMenu* menu =
                parent ? parent->addMenu(Name(entry.name)) : menuBar()->addMenu(Name(entry.name));
            menu->setObjectName(Name(entry.name));
            menu->menuAction()->setObjectName(Name(entry.name));
            menus_.emplace(std::string(entry.name), menu);
            actions_.emplace(std::string(entry.name), menu->menuAction());
            continue;
        }
        auto* item = new QAction(this);
        item->setObjectName(Name(entry.name));
        item->setData(entry.tag);
        // Plain items are not checkable; all other entry kinds are.
        item->setCheckable(entry.kind != EntryKind::Item);
        if (entry.kind == EntryKind::Radio) {
            // Radio entries are grouped by their parent's name, one group per parent, so checking
            // one unchecks its siblings.
            auto& group = groups[std::string(entry.parent)];
            if (group == nullptr) {
                group = new QActionGroup(this);
            }
            group->addAction(item);
        }
        // An entry bound to a command triggers that command and copies its enabled and visible
        // state whenever the command changes.
        if (!entry.command.empty()) {
            QAction* command = action(ActionName::Of(entry.command));
            connect(item, &QAction::triggered, command, &QAction::trigger);
            connect(command, &QAction::changed, item, [item, command] {
                item->setEnabled(command->isEnabled());
                item->setVisible(command->isVisible());
            });
        }
        (parent ? static_cast<QWidget*>(parent) : menuBar())->addAction(item);
        actions_.emplace(std::string(entry.name), item);
    }
    // Menu shortcuts and fixed captions are set once all entries exist.
    for (const MenuShortcut& shortcut : kMenuShortcuts) {
        action(ActionName::Of(shortcut.name))->setShortcut(QKeySequence(Name(shortcut.shortcut)));
    }
    for (const MenuFixedCaption& fixed : kMenuFixedCaptions) {
        action(ActionName::Of(fixed.name))->setText(Name(fixed.caption));
    }
    // Tags 0 and 1 choose German and English; tag 9 (the banner) toggles between them.
    connect(action("MILDt"), &QAction::triggered, this, [this] { MILClick(0); });
    connect(action("MILEn"), &QAction::triggered, this, [this] { MILClick(1); });
    connect(action("MIBanner"), &QAction::triggered, this, [this] { MILClick(9); });
    connect(action("MIOptMessageWindow"), &QAction::triggered, this,
            &TMainForm::MIOptMessageWindowClick);
    connect(stateForm_, &TStateForm::hidden, this,
            [this] { action("MIOptMessageWindow")->setChecked(false); });
    connect(action("MIHelpDoc"), &QAction::triggered, this, &TMainForm::MIHelpDocClick);
    connect(action("MIExportText"), &QAction::triggered, this, &TMainForm::MIExportTextClick);
    connect(action("MIImportText"), &QAction::triggered, this, &TMainForm::MIImportTextClick);
    connect(action("MIExportExcel"), &QAction::triggered, this, &TMainForm::MIExportExcelClick);
    connect(action("MIImportExcel"), &QAction::triggered, this, &TMainForm::MIImportExcelClick);
    connect(action("MISaveDiagram"), &QAction::triggered, this, &TMainForm::MISaveDiagramClick);
    connect(action("MISaveReport"), &QAction::triggered, this, &TMainForm::MISaveReportClick);
    connect(action("MITrace"), &QAction::triggered, this, &TMainForm::MITraceClick);
    connect(action("MIPublish"), &QAction::triggered, this, &TMainForm::MIPublishClick);
    connect(action("MILogReport"), &QAction::toggled, this,
            [this](bool on) { store_.log().setLogging(on); });
    connect(action("MITest"), &QAction::triggered, this, &TMainForm::MITestClick);
    connect(action("MIBoot"), &QAction::triggered, this, &TMainForm::BootStartClick);
    // A second pass over kMenu connects the entries by their parent menu.
    for (const MenuEntrySpec& entry : kMenu) {
        QAction* item = action(ActionName::Of(entry.name));
        if (entry.parent == "MIFlowUnit") {
            connect(item, &QAction::triggered, this, [this, tag = entry.tag] { MIFUClick(tag); });
        } else if (entry.parent == "MIShowDiagram" || entry.parent == "MIShowMeas") {
            connect(item, &QAction::triggered, this, &TMainForm::MIShowDiagramClick);
        } else if (entry.parent == "MIDrawDiagram") {
            // The tag is the number of values drawn per refresh.
            connect(item, &QAction::triggered, this,
                    [this, tag = entry.tag] { settings_.valuesPerRefresh = tag; });
        } else if (entry.parent == "MIDataOverflow") {
            // The tag is the OverflowPolicy value itself.
            connect(item, &QAction::triggered, this, [this, tag = entry.tag] {
                settings_.overflow = static_cast<OverflowPolicy>(tag);
            });
        }
    }
}

void TMainForm::ApplyQtTranslation() {
    // The old translator is removed first, so English runs without a Qt translation. The German
    // one is installed only if its file loads.
    QApplication::removeTranslator(&qtTranslator_);
    if (settings_.language == Language::German &&
        qtTranslator_.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator_);
    }
}

void TMainForm::UpdateCaptions() {
    ApplyQtTranslation();
    // Picks the main text table or the test text table.
    auto caption = [this](TextTable table, int id) {
        return QtText(table == TextTable::Main ? texts_.LangText(id) : texts_.LangTestText(id));
    };
    QApplication::setApplicationDisplayName(caption(TextTable::Main, MainTextId::ApplicationTitle));
    setWindowTitle(QString::fromStdString(types_.effects.caption));
    // A command without a caption id shows its name. The tooltip and the status tip share the same
    // hint.
    for (const ActionSpec& spec : kActions) {
        QAction* command = action(ActionName::Of(spec.name));
        command->setText(spec.captionId != kNoText ? caption(TextTable::Main, spec.captionId)
                                                   : Name(spec.name));
        if (spec.hintId != kNoText) {
            command->setToolTip(caption(TextTable::Main, spec.hintId));
            command->setStatusTip(command->toolTip());
        }
    }
    // The caption comes from the entry's own text id, else the bound command's text (set just
    // above), else the flow unit's caption, else for draw-diagram entries the tag plus Cycle or
    // Cycles, e.g. tag 1 gives "1" + Cycle and tag 10 gives "10" + Cycles.
    for (const MenuEntrySpec& entry : kMenu) {
        QAction* item = action(ActionName::Of(entry.name));
        if (entry.captionId != kNoText) {
            item->setText(caption(TextTable::Main, entry.captionId));
        } else if (!entry.command.empty()) {
            item->setText(action(ActionName::Of(entry.command))->text());
        } else if (entry.parent == "MIFlowUnit") {
            item->setText(QString::fromUtf8(FlowUnitByTag(entry.tag).caption.data()));
        } else if (entry.parent == "MIDrawDiagram") {
            item->setText(
                QString::number(entry.tag) +
                caption(TextTable::Main, entry.tag == 1 ? MainTextId::Cycle : MainTextId::Cycles));
        }
    }
    // The menus of the menu bar open with Alt and a letter of their caption in either language.
    std::vector<QAction*> menus;
    QStringList titles;
    for (const MenuEntrySpec& entry : kMenu) {
        if (entry.kind == EntryKind::Menu && entry.parent.empty()) {
            menus.push_back(action(ActionName::Of(entry.name)));
            titles << menus.back()->text();
        }
    }
    // WithMnemonics gets the letters that Alt already gives to commands and menu entries.
    const QStringList marked = WithMnemonics(titles, AltLetters());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        menus[i]->setText(marked[static_cast<qsizetype>(i)]);
    }
    // The banner always offers the other language.
    action("MIBanner")->setText(settings_.language == Language::German ? "English" : "Deutsch");
    // Each tab takes its caption from its page's text table, or else the page name.
    for (const PageSpec& spec : kPages) {
        QWidget* widget = page(PageName::Of(spec.name));
        QTabWidget* control = pageControl(PageControlName::Of(spec.parent));
        const QString text =
            spec.captionId != kNoText ? caption(spec.table, spec.captionId) : Name(spec.name);
        control->setTabText(control->indexOf(widget), text);
    }
    stateForm_->UpdateCaptions();
    monitor_->UpdateCaptions();
    zeroPower_->UpdateCaptions();
    // These checks let the captions be set before the password form or the ident page exist.
    if (pwForm_ != nullptr) {
        pwForm_->UpdateCaptions();
    }
    if (ident_ != nullptr) {
        ident_->UpdateCaptions();
    }
    // The views built by BuildPages are updated only once they exist.
    if (built_ == Pages::All) {
        boot_->UpdateCaptions();
        boot_->UpdateDialog();
        parameterCommands_->UpdateCaptions();
        parameterPages_->UpdateCaptions();
        p11Selection_->UpdateCaptions();
        calTest_->UpdateCaptions();
        debug_->UpdateCaptions();
        converterCal_->UpdateCaptions();
        typeImage_->UpdateCaptions();
    }
    // Accessible names are applied after the new captions.
    ApplyAccessibleNames(this);
}

void TMainForm::MILClick(int tag) {
    if (tag == 9) {
        // The banner flips the German entry and sets English to its opposite.
        const bool german = !action(kGermanTag)->isChecked();
        action(kGermanTag)->setChecked(german);
        action(kEnglishTag)->setChecked(!german);
    } else {
        action(tag == 0 ? kGermanTag : kEnglishTag)->setChecked(true);
    }
    // The language is read back from the German entry, and the texts and the current type follow
    // it. UpdateVersion then rewrites the captions.
    settings_.language = action(kGermanTag)->isChecked() ? Language::German : Language::English;
    texts_.setLanguage(settings_.language);
    types_.ApplyCurrentType(settings_);
    UpdateVersion();
}

void TMainForm::MITraceClick(bool on) {
    // Unchecking stops the trace and reports the file it wrote.
    if (!on) {
        lineTrace_.Stop();
        reporter_.AddMessage(texts_.LangText(MainTextId::LineTraceEnded) +
                             lineTrace_.file().string());
        return;
    }
    const auto chosen =
        files_.AppendFileName(texts_.LangText(MainTextId::TraceTheLineTitle), kTextFileFilter,
                              options_.home.config, "trace.txt", "txt");
    // A cancelled file choice leaves the trace off and unchecks the entry.
    if (!chosen) {
        action("MITrace")->setChecked(false);
        return;
    }
    StartLineTrace(*chosen);
}

void TMainForm::StartLineTrace(const std::filesystem::path& file) {
    // A non-zero error code means the file could not be started. On either path the entry's check
    // ends up matching the trace's state.
    if (const std::error_code error = lineTrace_.Start(file)) {
        reporter_.AddMessage(texts_.LangText(MainTextId::LineTraceCannotBeWritten) + file.string() +
                             ": " + error.message());
        action("MITrace")->setChecked(false);
        return;
    }
    reporter_.AddMessage(texts_.LangText(MainTextId::LineTrace) + file.string());
    action("MITrace")->setChecked(true);
}

void TMainForm::MIOptMessageWindowClick() {
    stateForm_->setVisible(action("MIOptMessageWindow")->isChecked());
}

void TMainForm::ALShowMonitorExecute() {
    QTabWidget* pc1 = pageControl("PC1");
    // Switches between the monitor and the table; from any other page it goes to the monitor.
    pc1->setCurrentWidget(pc1->currentWidget() == page("TSMonitor") ? page("TSTable")
                                                                    : page("TSMonitor"));
}

// An empty Outcome means the page may be shown; otherwise the reason names the page and the mode
// or type it needs.
Outcome TMainForm::MayShowPage(std::string_view name) const {
    const Result<PageSpec> spec = PageNamed(name);
    if (!spec) {
        return Outcome::Failed(spec.reason());
    }
    const PageRule* hidden = HidingRule(*spec, types_.effects);
    if (hidden == nullptr) {
        return {};
    }
    // E.g. a page under a service-mode rule gives "<name>: " + PageOnlyInMode + service mode + Or
    // + manufacturer mode.
    const std::string text = std::string(name) + ": ";
    const auto mode = [this](int index) {
        return std::string(ModeText(settings_.language, index));
    };
    switch (hidden->need) {
    case PageNeed::ServiceMode:
        return Outcome::Failed(text + texts_.LangText(MainTextId::PageOnlyInMode) +
                               mode(ModeTextId::ServiceMode) + texts_.LangText(MainTextId::Or) +
                               mode(ModeTextId::ManufacturerMode));
    case PageNeed::ManufacturerMode:
        return Outcome::Failed(text + texts_.LangText(MainTextId::PageOnlyInMode) +
                               mode(ModeTextId::ManufacturerMode));
    case PageNeed::SensorType:
        return Outcome::Failed(text + texts_.LangText(MainTextId::PageNotForType));
    }
    // Reached only with a need value outside the switch's cases.
    return Outcome::Failed(text);
}

Outcome TMainForm::ShowPage(std::string_view name) {
    const Result<PageSpec> spec = PageNamed(name);
    if (!spec) {
        return Outcome::Failed(spec.reason());
    }
    // Building first makes sure every page and view exists before one is shown.
    BuildPages();
    // A hidden tab can still be made current: every way to a page comes through here, so that
    // what the access mode or the sensor type hides stays closed.
    if (Outcome allowed = MayShowPage(name); !allowed) {
        reporter_.ShowStatus(Reporter::kResultPanel, allowed.reason());
        pageControl("PC1")->setCurrentWidget(page(kStartPage));
        return allowed;
    }
    // The page becomes current in its own control, then its outer page in PC1, so that an inner
    // page is actually in front.
    pageControl(PageControlName::Of(spec->parent))
        ->setCurrentWidget(page(PageName::Of(spec->name)));
    for (const InnerPageControl& inner : kInnerPageControls) {
        if (inner.control == spec->parent) {
            pageControl("PC1")->setCurrentWidget(page(PageName::Of(inner.page)));
        }
    }
    return {};
}

void TMainForm::OpenPage(PageName name) {
    // A refusal is in the message window already, and the start page in front.
    static_cast<void>(ShowPage(name.text()));
}

void TMainForm::MITestClick() {
    OpenPage("TSTest1");
}

void TMainForm::BootStartClick() {
    OpenPage("TSBoot");
}

void TMainForm::MIHelpDocClick() {
    // The help file is HelpOverviewD.htm or HelpOverviewE.htm in the Doc folder of the data home.
    const std::string name =
        std::string("HelpOverview") + (settings_.language == Language::German ? "D.htm" : "E.htm");
    const std::filesystem::path document = FindFileNoCase(options_.home.data / "Doc", name);
    std::error_code error;
    if (!std::filesystem::exists(document, error)) {
        reporter_.ShowStatus(Reporter::kResultPanel,
                             texts_.LangText(MainTextId::Help) + ": " +
                                 texts_.LangText(MainTextId::CannotFindFile) + document.string());
        return;
    }
    // An openDocument from the options takes the place of the desktop handler.
    const bool opened = options_.openDocument ? options_.openDocument(document)
                                              : QDesktopServices::openUrl(QUrl::fromLocalFile(
                                                    QString::fromStdString(document.string())));
    // Without a browser the help still shows, in a window of our own.
    if (!opened) {
        // The own help window is created once and reused.
        if (help_ == nullptr) {
            help_ = new HelpWindow(this);
        }
        help_->Open(document);
    }
}

void TMainForm::MIFUClick(int tag) {
    // The tag goes through FlowUnitByTag before it is stored. The stored tag indexes
    // kFlowUnitItems, so it must lie in 0..6.
    settings_.flowUnitTag = FlowUnitByTag(tag).tag;
    action(kFlowUnitItems[static_cast<std::size_t>(settings_.flowUnitTag)])->setChecked(true);
    // The monitor's view is copied, changed and handed back, so its other fields stay as they
    // were.
    DiagramView view = monitor_->view();
    view.unit = &FlowUnitByTag(settings_.flowUnitTag);
    monitor_->UpdateView(view);
    zeroPower_->UpdateDialog();
    // The parameter pages exist only after BuildPages.
    if (built_ == Pages::All) {
        parameterPages_->UpdateDialog();
    }
}

void TMainForm::MIShowDiagramClick() {
    // All six checks go back into the settings, but only the three diagram series go into the
    // view.
    settings_.showDiaFlow1 = action("MIShowDiaFlow1")->isChecked();
    settings_.showDiaFlow2 = action("MIShowDiaFlow2")->isChecked();
    settings_.showDiaDeviation = action("MIShowStDev")->isChecked();
    settings_.showMeasFlow1 = action("MIShowMeasFlow1")->isChecked();
    settings_.showMeasFlow2 = action("MIShowMeasFlow2")->isChecked();
    settings_.showMeasTemperature = action("MIShowMeasTemp")->isChecked();
    DiagramView view = monitor_->view();
    view.flow1 = settings_.showDiaFlow1;
    view.flow2 = settings_.showDiaFlow2;
    view.deviation = settings_.showDiaDeviation;
    monitor_->UpdateView(view);
}

void TMainForm::RebuildVersionMenu() {
    QMenu* menu = this->menu("MIVersion");
    // The menu is rebuilt from scratch and is shown only when types_.menu says it is visible.
    menu->clear();
    AddVersionItems(menu, types_.menu.items, {});
    menu->menuAction()->setVisible(types_.menu.Visible());
}

void TMainForm::AddVersionItems(QMenu* menu, const std::vector<VersionMenuItem>& items,
                                std::vector<std::size_t> path) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const VersionMenuItem& item = items[i];
        std::vector<std::size_t> at = path;
        at.push_back(i);
        switch (item.kind) {
        case VersionMenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case VersionMenuItem::Kind::Header:
            AddVersionItems(menu->addMenu(QString::fromStdString(item.caption)), item.items, at);
            break;
        case VersionMenuItem::Kind::Selectable: {
            QAction* entry = menu->addAction(QString::fromStdString(item.caption));
            entry->setCheckable(true);
            entry->setChecked(item.checked);
            // at is captured by value. The menu is rebuilt only when MISubVersionClick returns
            // true.
            connect(entry, &QAction::triggered, this, [this, at] {
                if (types_.MISubVersionClick(at, settings_)) {
                    RebuildVersionMenu();
                    UpdateVersion();
                }
            });
            break;
        }
        }
    }
}

void TMainForm::UpdateVersion() {
    const VersionEffects& effects = types_.effects;
    setWindowTitle(QString::fromStdString(effects.caption));
    QTabWidget* pc1 = pageControl("PC1");
    QTabWidget* pc2 = pageControl("PC2");
    for (const PageRule& rule : kPageRules) {
        QWidget* widget = page(rule.page);
        // Each ruled page must sit on PC1 or PC2; it is looked for in PC1 first.
        QTabWidget* control = pc1->indexOf(widget) >= 0 ? pc1 : pc2;
        control->setTabVisible(control->indexOf(widget), effects.*rule.shown);
    }
    // The test and boot entries are shown only in manufacturer mode.
    action("MITest")->setVisible(effects.manufacturer);
    // Its shortcut would start a download from a page the mode hides.
    action("ALDownload")->setVisible(effects.manufacturer);
    menu("MIBootMenu")->menuAction()->setVisible(effects.manufacturer);
    // The log header, the float display and the cycle's sensor info follow the current type.
    store_.log().setHeaderInfo({types_.CurrentType.TextTy, types_.CurrentType.TextV});
    monitor_->setFloatValues(HasTypeFlag(types_.CurrentType, TypeFlag::FloatGeneration));
    cycle_.setSensorInfo(SensorInfo());
    // The views from BuildPages follow only once built, and UpdateCaptions then rewrites every
    // text.
    if (built_ == Pages::All) {
        calTest_->setP11Available(effects.EF_RefTime);
        debug_->UpdateVersion();
    }
    UpdateCaptions();
}

MeasSensorInfo TMainForm::SensorInfo() const {
    // Type flags and time resolution always; the serial time only once a parameter read has set
    // it.
    MeasSensorInfo info{static_cast<std::uint32_t>(types_.CurrentType.Flag),
                        types_.effects.timeResolution, std::nullopt};
    if (parameters_.SensorSerialTime) {
        info.serialTimeTicks = *parameters_.SensorSerialTime;
    }
    return info;
}

void TMainForm::UpdateMeasActions() {
    const MeasActions& allowed = cycle_.actions();
    // An import replaces the table when its read ends: nothing else may fill it meanwhile.
    const bool importing = importer_ != nullptr && importer_->running();
    // Start also needs a chosen interface.
    action("ALStart")->setEnabled(allowed.start && !importing &&
                                  link_.InterfaceName() != kNoInterface);
    action("ALStop")->setEnabled(allowed.stop);
    action("ALClear")->setEnabled(allowed.clear && !importing);
    action("MIImportText")->setEnabled(allowed.start && !importing);
    action("MIImportExcel")->setEnabled(allowed.start && !importing && spreadsheetAvailable_);
    // A failing log switches itself off.
    action("MILogReport")->setChecked(store_.log().logging());
    // Parameter read, write and verify share one permission from the cycle.
    for (const ActionName name :
         std::array<ActionName, 3>{"ALReadParameter", "ALWriteParameter", "ALVerifyParameter"}) {
        action(name)->setEnabled(allowed.parameters);
    }
}

void TMainForm::StartPublishing() {
    // The sensor identity is compared to decide whether a running feed may stay.
    const std::string sensor = SensorIdentity(types_, settings_.deviceAddress).sensor;
    // When publishing is switched off, the news timer stops and the feed is dropped.
    if (!settings_.publish.enabled) {
        publishNews_->stop();
        publish_.reset();
        return;
    }
    // With the same choices and the same sensor, the running feed is kept.
    if (publish_ && publishing_ == settings_.publish && publishedSensor_ == sensor) {
        return;
    }
    // The old feed goes before a new one starts. A failed start leaves publish_ empty and the news
    // timer stopped.
    publish_.reset();
    publish_ =
        PublishFeed::Start(settings_.publish, options_.home.config,
                           SensorIdentity(types_, settings_.deviceAddress), texts_, reporter_);
    publishing_ = settings_.publish;
    publishedSensor_ = sensor;
    if (publish_) {
        publishNews_->start();
    } else {
        publishNews_->stop();
    }
}

void TMainForm::MIPublishClick() {
    TPublishForm dialog(texts_, settings_.language, settings_.publish, this);
    // Cancel keeps the old choices.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    settings_.publish = dialog.choices();
    SavePublishChoices(options_.home.config / kPlaceFileName, settings_.publish);
    // While measuring, or when publishing is switched off, the choices apply at once; otherwise
    // the next start applies them.
    if (cycle_.running() || !settings_.publish.enabled) {
        StartPublishing();
    }
}

void TMainForm::ALStartClick() {
    // Publishing is started or kept before measuring begins.
    StartPublishing();
    // A parameter read since the last start may have told the sensor's output interval.
    cycle_.setSensorInfo(SensorInfo());
    // Timer2 runs only when the cycle has actually started.
    if (cycle_.ALStartClick()) {
        Timer2->start(cycle_.TimerInterval());
    }
    UpdateMeasActions();
}

void TMainForm::ALStopExecute() {
    cycle_.ALStopExecute();
    Timer2->stop();
    monitor_->Stopped();
    UpdateMeasActions();
}

void TMainForm::Timer2Timer() {
    // No cycle step runs while the waiter is exchanging on the link; the next tick tries again.
    if (waiter_.exchanging()) {
        return;
    }
    cycle_.Timer2Timer();
    action("MILogReport")->setChecked(store_.log().logging());
    // When the cycle no longer runs, measuring winds down as on Stop; otherwise Timer2 follows the
    // cycle's interval.
    if (!cycle_.running()) {
        Timer2->stop();
        monitor_->Stopped();
        UpdateMeasActions();
    } else if (Timer2->interval() != cycle_.TimerInterval()) {
        Timer2->setInterval(cycle_.TimerInterval());
    }
}

void TMainForm::Reset_COM_USB() {
    // BusyCursor keeps the wait cursor for the whole scope.
    const BusyCursor busy;
    interfaces_.Reset_COM_USB();
    InterfaceChanged();
    RebuildInterfaceMenu();
    // After a reset nothing is measuring, so Stop is off and Start depends on a chosen interface.
    action("ALStart")->setEnabled(link_.InterfaceName() != kNoInterface);
    action("ALStop")->setEnabled(false);
}

void TMainForm::ALResetUSBExecute() {
    // The link is closed before its interfaces are looked up again.
    link_.LinkClose();
    Reset_COM_USB();
}

void TMainForm::RebuildInterfaceMenu() {
    QMenu* menu = this->menu("MIInterfaceSelect");
    menu->clear();
    // The group belongs to the menu. Each entry is a checkable radio item, checked when its index
    // equals interfaces_.checked().
    auto* group = new QActionGroup(menu);
    for (std::size_t i = 0; i < interfaces_.items().size(); ++i) {
        const InterfaceItem& item = interfaces_.items()[i];
        QAction* entry = menu->addAction(QString::fromStdString(MenuCaption(item)));
        entry->setObjectName(QString::fromStdString("MIInterface_" + item.name));
        entry->setCheckable(true);
        entry->setChecked(interfaces_.checked() == i);
        group->addAction(entry);
        // The entry's index is captured; choosing it switches the interface and updates the power
        // panel.
        connect(entry, &QAction::triggered, this, [this, i] {
            const BusyCursor busy;
            interfaces_.NewComX(i);
            InterfaceChanged();
        });
    }
}

void TMainForm::InterfaceChanged() {
    // Only an open USB interface reports the test input and supply; any other passes no test input
    // state and supply off.
    const bool usb = link_.IsOpen() && link_.kind() == InterfaceKind::Usb;
    zeroPower_->InterfaceChanged(usb && backends_.testInputHigh() ? std::optional<bool>(true)
                                                                  : std::nullopt,
                                 usb && backends_.supplyOn());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Each show moves the window back inside the screen.
    KeepInsideScreen(*this);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (waiter_.exchanging()) {
        // The exchange that waits beneath this call still reads from the link: closing it now
        // would free the interface under that read.
        event->ignore();
        CloseAfterExchange();
        return;
    }
    // Closing saves the message window's place, stops the link and the timer, gives the waiter up
    // to kExitWaitMs, then closes the link and the feed.
    stateForm_->SavePlace();
    link_.StopRequest = true;
    Timer2->stop();
    waiter_.Wait(kExitWaitMs);
    link_.LinkClose();
    publish_.reset();
    // The agreement is reset, so a later close asks again while a transfer runs.
    closeAgreed_ = false;
    event->accept();
}

void TMainForm::CloseAfterExchange() {
    // While the sensor is being written, the user is asked first, and a Yes comes back here with
    // closeAgreed_ set.
    if (!closeAgreed_) {
        if (waiter_.writingSensor()) {
            AskCloseAfterTransfer();
            return;
        }
        closeAgreed_ = true;
    }
    // Measuring is stopped and the link is asked to stop, so the exchange ends soon.
    if (cycle_.running()) {
        ALStopExecute();
    }
    link_.StopRequest = true;
    // Only one close is queued however often this runs. The queued close re-enters closeEvent,
    // which comes back here if an exchange still runs.
    if (!closeQueued_) {
        closeQueued_ = true;
        waiter_.AfterExchange([this] {
            closeQueued_ = false;
            close();
        });
    }
}

void TMainForm::AskCloseAfterTransfer() {
    // A question that is already open is raised instead of asked again.
    if (closeQuestion_ != nullptr) {
        closeQuestion_->raise();
        return;
    }
    // Not a blocking prompt: the transfer goes on while the question is open, and the answer may
    // come before or after it has ended.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QtText(texts_.LangText(MainTextId::CloseAfterTransfer)),
                                QMessageBox::Yes | QMessageBox::Cancel, this);
    box->setObjectName("CloseAfterTransfer");
    box->setDefaultButton(QMessageBox::Cancel);
    // The box deletes itself when closed. Only Yes goes on with the close; Cancel leaves the
    // window open.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box->standardButton(box->clickedButton()) == QMessageBox::Yes) {
            closeAgreed_ = true;
            CloseAfterExchange();
        }
    });
    closeQuestion_ = box;
    box->open();
}

} // namespace flow::ui
