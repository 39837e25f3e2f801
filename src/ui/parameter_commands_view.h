#pragma once

#include "core/file_chooser.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/texts.h"
#include "device/mem_images.h"
#include "device/parameter_transfer.h"
#include "link/link.h"
#include "parameters/parameter_state.h"
#include "sensor/sensor_types.h"
#include "ui/event_loop_waiter.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace flow::ui {

class ParameterPages;

// The parameter commands of the settings page: read, write and verify through the sensor's boot
// loader, the standard values, and open and save of a parameter file; and the write buttons of
// the calibration page, each writing one group of calibration values.
class ParameterCommandsView final : public QObject {
    Q_OBJECT

public:
    struct Context {
        Link& link;
        DeviceMemory& memory;
        ParameterState& state;
        Prompts& prompts;
        FileChooser& files;
        const SensorTypes& types;
        Settings& settings;
        const std::filesystem::path& home;
        std::function<void()> ALStop;
        EventLoopWaiter& waiter;
    };
    struct Commands {
        QAction* read;
        QAction* write;
        QAction* verify;
        QAction* standard;
    };

    // The command row goes on top of `setPage`; the write buttons into the groups of `pages`.
    ParameterCommandsView(QWidget* setPage, ParameterPages& pages, Context context,
                          Commands commands);

    void UpdateCaptions();
    // ALWriteParameterExecute for one of the write buttons.
    bool ALWriteParameterExecute(WriteSender sender);
    void BTSOpenParameterFileClick();
    void BTSSaveParameterFileClick();
    void ALSetStandardExecute();

private:
    ParameterTransfer& Transfer();
    std::optional<ParameterTransfer> transfer_;

    ParameterPages& pages_;
    Context context_;
    Commands commands_;
    QCheckBox* includedCal_;
    QLabel* verifyKey_;
    QPushButton* open_;
    QPushButton* save_;
    std::vector<std::pair<QPushButton*, int>> writeButtons_; // with their hint texts
};

} // namespace flow::ui
