#pragma once

#include "core/texts.h"
#include "measurement/meas_record.h"
#include "service/calibration_test.h"
#include "ui/frame_throttle.h"

#include <QObject>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace flow::ui {

// The calibration test tab "TSMeas": live flow, volume and clock, START/STOP by hand or at the
// threshold, and the result grid for the clipboard.
class CalTestTab final : public QObject {
    Q_OBJECT

public:
    struct Commands {
        QAction* start;
        QAction* stop;
        QAction* save;
    };
    struct Hooks {
        std::function<void()> P11Prepare;  // serial variables and interval, then START
        std::function<void()> showMonitor; // the monitor page to the front
    };

    CalTestTab(QWidget* page, const Texts& texts, Commands commands, Hooks hooks);

    // Called by the store for every record: live fields and the automatic start and stop.
    void NewMeasValue(const MeasRecord& record);
    void UpdateCaptions();
    // BTTestP11Prepare is only for types that speak the selectable protocol 11.
    void setP11Available(bool available);

    const CalibrationTest& test() const { return test_; }

public slots:
    void ALTestStartExecute();
    void ALTestStopExecute();
    void ALTestSaveExecute();

private:
    void ShowGrid();
    void ShowThreshold();
    void ShowLiveFields();

    const Texts& texts_;
    Commands commands_;
    Hooks hooks_;
    CalibrationTest test_;
    TestValues latest_;
    QLineEdit* flow_;
    QLineEdit* volume_;
    QLineEdit* time_;
    QTableWidget* grid_;
    QCheckBox* automatic_;
    QLineEdit* threshold_;
    QPushButton* p11Prepare_;
    // Records come faster than anyone reads the live fields.
    FrameThrottle* liveFields_;
};

} // namespace flow::ui
