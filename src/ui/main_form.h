#pragma once

#include "core/outcome.h"
#include "core/paths.h"
#include "core/program_version.h"
#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "device/mem_images.h"
#include "link/interfaces.h"
#include "link/link.h"
#include "link/system_interfaces.h"
#include "link/wire_trace.h"
#include "measurement/imported_table.h"
#include "measurement/meas_cycle.h"
#include "measurement/meas_store.h"
#include "measurement/serial_vars.h"
#include "parameters/parameter_state.h"
#include "publish/publish_feed.h"
#include "sensor/sensor_types.h"
#include "ui/dialogs.h"
#include "ui/event_loop_waiter.h"
#include "ui/ui_names.h"

#include <QMainWindow>
#include <QPointer>
#include <QTranslator>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QTabWidget;
class QTimer;

namespace flow::ui {

class BootPageView;
class CalTestTab;
class ConverterCalTabs;
class DebugTabs;
class HelpWindow;
class IdentPage;
class ImportRunner;
class MonitorPage;
class P11SelectionView;
class ParameterCommandsView;
class ParameterPages;
class TPWForm;
class TStateForm;
class TypeImageTabs;
class ZeroPowerPanel;

// What the command line gives the desktop program.
struct StartOptions {
    Home home;                          // MONITOR.INI and the data files
    bool simulate = false;              // offer the built-in simulated sensor as "SIM"
    std::vector<std::string> ports;     // device paths to list besides the scanned ports
    bool scanSystem = true;             // look for the machine's serial ports and USB converters
    FileChooser* fileChooser = nullptr; // instead of the file dialogs (scripted runs)
    Prompts* prompts = nullptr;         // instead of the message boxes (scripted runs)
    FtdiApi* ftdi = nullptr;            // instead of the machine's USB converters (tests)
    SerialPortScan serialPorts = AvailableSerialPorts; // the serial ports a scan finds
    // Logging on from the start, into this file instead of the log's save dialog.
    std::optional<std::filesystem::path> logFile;
    // Opens a document in the system's viewer; false when none could be started. Unset: the
    // desktop's own way (tests put another here).
    std::function<bool(const std::filesystem::path&)> openDocument;
};

// The main window: owns every page, command and the program's state.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(StartOptions options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The command or menu entry of that name.
    QAction* action(ActionName name) const;

    void UpdateCaptions();
    // Builds the pages that the start leaves for after the window's first paint, so that the
    // window shows sooner, and opens the message window where the settings ask for it; showing a
    // page builds them first. Code that reaches into those pages before a paint (scripts, tests)
    // calls this itself.
    void BuildPages();
    void Reset_COM_USB();
    // Opens the window at this client size, or smaller where the screen's free area is smaller,
    // inside that area; the message window beside it.
    void OpenAt(QSize size);
    // Brings the page of that name to the front, or says why not. A page that the access mode or
    // the sensor type hides is not opened: the message window says what it needs, and the start
    // page is shown.
    Outcome ShowPage(std::string_view name);
    // Whether the page may be shown, or what it needs and the user does not have.
    Outcome MayShowPage(std::string_view name) const;
    // An operation waits for the sensor: input is held and a close waits until it has returned.
    bool exchanging() const { return waiter_.exchanging(); }
    // The built-in simulated sensor behind the interface "SIM".
    flowsim::Bus& SimulatedBus() { return *backends_.SimulatedBus(); }

public slots:
    void ALShowMonitorExecute();
    void ALResetUSBExecute();
    void MILClick(int tag);
    void MIOptMessageWindowClick();
    // Checked: asks for a file and traces the line into it; unchecked: ends the trace.
    void MITraceClick(bool on);
    // Opens the dialog of publishing to an MQTT broker and keeps its choices.
    void MIPublishClick();
    void MIHelpDocClick();
    void MITestClick();
    void BootStartClick();
    void ALStartClick();
    void ALStopExecute();
    void Timer2Timer();
    void MIFUClick(int tag);
    void MIShowDiagramClick();
    void MIExportTextClick();
    void MIImportTextClick();
    void MIExportExcelClick();
    void MIImportExcelClick();
    void MISaveDiagramClick();
    // Asks for a file and writes the sensor report of what the window holds into it.
    void MISaveReportClick();
    // Applies the selected sensor type and the access mode to pages, menus and commands.
    void UpdateVersion();

signals:
    // The window has painted for the first time; what the start leaves for later comes next.
    void firstPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    // Traces the line into `file`, appended; says so, or why not, in the message window.
    void StartLineTrace(const std::filesystem::path& file);
    void CreatePages();
    void CreateParameterPages();
    void CreateActions();
    void CreateMenu();
    void CreateStatusBar();
    // The tabs of the test page.
    void CreateTestTabs();
    void BTTestP11PrepareClick();
    void RebuildInterfaceMenu();
    // Another interface was opened (or none): the pages that use its converter follow it.
    void InterfaceChanged();
    // Enables the measurement commands as the cycle says.
    void UpdateMeasActions();
    // What the measurement knows of the sensor: the selected type, and the output interval of
    // its parameter block once that was read.
    MeasSensorInfo SensorInfo() const;
    // Qt's own dialogs and buttons speak the program's language.
    void ApplyQtTranslation();
    void RebuildVersionMenu();
    void AddVersionItems(QMenu* menu, const std::vector<VersionMenuItem>& items,
                         std::vector<std::size_t> path);
    void ShowPanel(int panel, const std::string& text);
    void ShowProgress(std::int64_t done, std::int64_t total);
    // Reads an import's file on the worker; `finish` puts the table into the store afterwards.
    void StartImport(std::function<ImportedTable(const ReadProgress&)> read,
                     std::function<void(ImportedTable&&)> finish);
    QMenu* menu(MenuName name) const;
    // Shows the page for a command of the window; ShowPage reports a refusal itself.
    void OpenPage(PageName name);
    QTabWidget* pageControl(PageControlName name) const;
    QWidget* page(PageName name) const;
    // A close that came while an exchange waits: it stops the exchange and closes once it has
    // returned. An exchange that writes the sensor asks first.
    void CloseAfterExchange();
    void AskCloseAfterTransfer();
    // Starts publishing where the settings ask for it and no feed runs with them for this sensor.
    void StartPublishing();

    // Members are built in this order and destroyed in reverse: each depends only on those
    // above it. The views (pointers below) use them all and are deleted first, in the
    // destructor.
    StartOptions options_;
    Texts texts_;
    Reporter reporter_{texts_};
    Settings settings_;
    EventLoopWaiter waiter_;
    MessageBoxPrompts messageBoxes_{this};
    Prompts& prompts_{options_.prompts != nullptr ? *options_.prompts : messageBoxes_};
    DialogFileChooser fileDialogs_{this};
    FileChooser& files_{options_.fileChooser != nullptr ? *options_.fileChooser : fileDialogs_};
    NamedFileChooser logFileName_{options_.logFile};
    SystemInterfaces backends_{texts_,  reporter_,     prompts_,
                               waiter_, options_.ftdi, options_.serialPorts};
    Link link_{texts_, reporter_, waiter_};
    Interfaces interfaces_{link_, prompts_, backends_};
    SensorTypes types_{texts_, reporter_, options_.home.data};
    DeviceMemory memory_;
    SerialVarSlots serialVarSlots_;
    MeasStore store_{texts_, reporter_, settings_, serialVarSlots_};
    MeasCycle cycle_{link_, settings_, store_, prompts_,
                     options_.logFile ? static_cast<FileChooser&>(logFileName_) : files_};
    ParameterState parameters_;
    // Goes before the link whose transfers it writes.
    WireTraceFile lineTrace_{link_.trace};
    // The records on their way to the broker, from the START that found publishing on; it goes
    // when the window closes or the dialog changes the settings. What it was started with.
    std::unique_ptr<PublishFeed> publish_;
    PublishSettings publishing_;
    std::string publishedSensor_;

    TStateForm* stateForm_ = nullptr;
    MonitorPage* monitor_ = nullptr;
    ZeroPowerPanel* zeroPower_ = nullptr;
    IdentPage* ident_ = nullptr;
    BootPageView* boot_ = nullptr;
    TPWForm* pwForm_ = nullptr;
    ParameterPages* parameterPages_ = nullptr;
    ParameterCommandsView* parameterCommands_ = nullptr;
    P11SelectionView* p11Selection_ = nullptr;
    CalTestTab* calTest_ = nullptr;
    DebugTabs* debug_ = nullptr;
    ConverterCalTabs* converterCal_ = nullptr;
    TypeImageTabs* typeImage_ = nullptr;
    HelpWindow* help_ = nullptr;
    ImportRunner* importer_ = nullptr;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<std::string, QTabWidget*, std::less<>> pageControls_;
    std::map<std::string, QWidget*, std::less<>> pages_;
    std::array<QLabel*, 3> panels_{};
    QProgressBar* progress_ = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* publishNews_ = nullptr;
    QTranslator qtTranslator_;
    std::filesystem::path lastTextDir_;
    std::filesystem::path lastWorkbookDir_;
    std::filesystem::path lastPictureDir_;
    std::filesystem::path lastReportDir_;
    // Which pages hold their controls; the views of the others are null.
    enum class Pages { StartOnly, Building, All } built_ = Pages::StartOnly;
    bool painted_ = false;
    // The start-up probe found the spreadsheet component: the workbook items may be enabled.
    bool spreadsheetAvailable_ = false;
    // The user wants the window closed once the running exchange has returned.
    bool closeAgreed_ = false;
    bool closeQueued_ = false;
    QPointer<QMessageBox> closeQuestion_;
};

} // namespace flow::ui
