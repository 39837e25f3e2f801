#pragma once

#include "core/texts.h"
#include "measurement/serial_vars.h"
#include "parameters/parameter_state.h"

#include <QObject>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace flow::ui {

// The monitor settings page: the catalogue of serial variables, the eight slots of protocol 11
// and their exchange with the parameter block's list.
class P11SelectionView final : public QObject {
    Q_OBJECT

public:
    P11SelectionView(QWidget* page, SerialVarSlots& varSlots, ParameterState& state,
                     const Texts& texts);

    void UpdateCaptions();
    // Shows the variable of each slot.
    void UpdateDialog();

signals:
    // The parameter block's list changed (BTP11toSetting): the settings page shows it.
    void listChanged();

private:
    SerialVarSlots& slots_;
    ParameterState& state_;
    const Texts& texts_;
    QTableWidget* grid_;
    std::array<QLabel*, SerialVarSlots::kSlotCount> chosen_{};
    std::array<QPushButton*, SerialVarSlots::kSlotCount> panels_{};
    QLabel* available_;
    QLabel* selected_;
    QPushButton* standard_;
    QPushButton* toSetting_;
    QPushButton* fromSetting_;
};

} // namespace flow::ui
