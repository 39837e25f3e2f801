#include "ui/main_form.h"

namespace flow::ui {

namespace {
constexpr int kTextCaptionPrefix = 1;
} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TMainForm");
    setWindowTitle(QString::fromStdString(texts_.LangText(kTextCaptionPrefix)));
    resize(1024, 768);
}

} // namespace flow::ui
