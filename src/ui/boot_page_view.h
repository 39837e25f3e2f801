#pragma once

#include "core/file_chooser.h"
#include "core/settings.h"
#include "device/boot_page.h"
#include "sensor/sensor_types.h"
#include "ui/event_loop_waiter.h"

#include <QObject>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace flow::ui {

// The boot page: the memory spaces with their ranges and dump, the memory and HEX buttons, the
// boot loader buttons and the firmware download.
class BootPageView final : public QObject {
    Q_OBJECT

public:
    BootPageView(QWidget* page, Link& link, DeviceMemory& memory, Prompts& prompts,
                 FileChooser& files, const SensorTypes& types, const Settings& settings,
                 std::function<void()> stop, EventLoopWaiter& waiter, QAction* downloadCommand);

    // The dump and the address fields of the checked space.
    void UpdateDialog();
    void UpdateCaptions();
    bool fastProgramming() const;

public slots:
    void EditChange();
    void JmpDownloadClick();

private:
    std::uint8_t Address() const;
    // The HEX buttons: their dialogs open at the last HEX file.
    void BTOpenFileHexClick();
    void BTSaveHexFileClick();

    Link& link_;
    DeviceMemory& memory_;
    Prompts& prompts_;
    FileChooser& files_;
    const SensorTypes& types_;
    const Settings& settings_;
    std::function<void()> stop_;
    EventLoopWaiter& waiter_;
    BootPage page_;
    QListWidget* list_;
    QLineEdit* start_;
    QLineEdit* end_;
    QLineEdit* bootStart_;
    QLineEdit* bootEnd_;
    QRadioButton* code_;
    QRadioButton* sram_;
    QRadioButton* eeprom_;
    QCheckBox* fast_;
    QAction* downloadCommand_;
    QPushButton* download_ = nullptr;
    std::vector<std::pair<QWidget*, int>> captions_;
};

} // namespace flow::ui
