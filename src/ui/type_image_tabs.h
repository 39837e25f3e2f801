#pragma once

#include "core/file_chooser.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "sensor/sensor_types.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace flow::ui {

// The maintenance tabs "TSTypeOfSensor" (the type table to and from a file, the hardware names)
// and "TSImage" (briefing text files and the IMG and PARDEF folders), both also from workbooks.
class TypeImageTabs final : public QObject {
    Q_OBJECT

public:
    TypeImageTabs(QWidget* typePage, QWidget* imagePage, SensorTypes& types, FileChooser& files,
                  const Texts& texts, Reporter& reporter);

    void UpdateCaptions();
    // StGToS and the briefing's carrier labels as the state holds them.
    void UpdateDialog();

signals:
    // The type table was read anew: menu and selection follow.
    void typesChanged();
    // Another briefing or other hardware names are to be shown.
    void identChanged();

public slots:
    void BTTReadToSFileClick();
    void BTTWriteToSFileClick();
    void BTIdReadHWTextClick();
    void BTIdReadTextClick();
    void BTIdExportClick();
    void BTTReadToSExcelClick();
    void BTIdReadExcelClick();
    void BTIdConvAllClick();

private:
    SensorTypes& types_;
    FileChooser& files_;
    const Texts& texts_;
    Reporter& reporter_;
    QTableWidget* grid_;
    QLabel* textFile_;
    QLabel* language_;
    QLabel* imageFile_;
    QLineEdit* item_;       // EIdItem: the briefing of a workbook to read
    QRadioButton* english_; // RBImgEnglish, else RBImgGermanRadioButton1
};

} // namespace flow::ui
