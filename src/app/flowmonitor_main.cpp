#include "ui/main_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("flowmonitor");
    flow::ui::TMainForm form;
    form.show();
    return app.exec();
}
