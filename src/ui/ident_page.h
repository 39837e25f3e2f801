#pragma once

#include "core/settings.h"
#include "core/texts.h"
#include "sensor/identification.h"

#include <QObject>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace flow::ui {

// The identification page: the ident grid, the scratch pad and the device address boxes, bound
// to the identification operations.
class IdentPage final : public QObject {
    Q_OBJECT

public:
    IdentPage(QWidget* page, IdentContext context, const Texts& texts, QAction* identCommand);

    // UpdateIdent: the grid and the scratch pad from the ident record.
    void UpdateIdent();
    void UpdateCaptions();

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

    IdentContext context_;
    const Texts& texts_;
    QTableWidget* grid_;
    QLineEdit* scratchPad_;
    QComboBox* devAddress_;
    QComboBox* newDevAddress_;
    QPushButton* cmdIdent_;
    QPushButton* setIdent_;
    QPushButton* setDevAddress_;
    bool filling_ = false;
};

} // namespace flow::ui
