#pragma once

#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"

#include <QMainWindow>

namespace flow::ui {

// The main window of the monitor.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

private:
    Texts texts_;
    Reporter reporter_{texts_};
    Settings settings_;
};

} // namespace flow::ui
