#pragma once

#include "core/settings.h"
#include "core/texts.h"
#include "sensor/identification.h"

#include <QObject>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace flow::ui {

class BriefingPanel;

// The identification page: the ident grid, the scratch pad, the device address boxes and the
// briefing of the sensor type, bound to the identification operations.
class IdentPage final : public QObject {
    Q_OBJECT

public:
    IdentPage(QWidget* page, IdentContext context, const Texts& texts, QAction* identCommand);

    // UpdateIdent: the grid and the scratch pad from the ident record.
    void UpdateIdent();
    void UpdateCaptions();
    // The second device address box ("CBDevAddress2") for another page; it follows the first.
    QComboBox* CreateDeviceAddressBox(QWidget* parent);

signals:
    // Identification selected another sensor type.
    void typeChanged();

public slots:
    void BTCmdIdentClick();
    void BTSetIdentClick();
    void BTSetDevAddressClick();
    void ALIdentExecute();

private:
    void CellChanged(int row, int column);
    void SizeGrid();

    IdentContext context_;
    const Texts& texts_;
    QTableWidget* grid_;
    QLineEdit* scratchPad_;
    QComboBox* devAddress_;
    QComboBox* devAddress2_ = nullptr;
    QComboBox* newDevAddress_;
    QPushButton* cmdIdent_;
    QPushButton* setIdent_;
    QPushButton* setDevAddress_;
    QLabel* addressLabel_;
    QGroupBox* addressGroup_;
    QLabel* scratchPadLabel_;
    BriefingPanel* briefing_;
    bool filling_ = false;
};

} // namespace flow::ui
