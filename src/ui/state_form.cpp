#include "ui/state_form.h"

#include "ui/qt_text.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace flow::ui {

namespace {
constexpr int kTextMessagesCaption = 340;
constexpr int kTextMessagesHint = 341;
// The memo leaves a 20-pixel margin to the right and at the bottom.
constexpr int kMemoMargin = 20;
} // namespace

TStateForm::TStateForm(Reporter& reporter, const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), reporter_(reporter), texts_(texts),
      memo_(new QPlainTextEdit(this)) {
    setObjectName("TStateForm");
    memo_->setObjectName("MemoStatus");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setGeometry(100, 100, 400, 140);
    for (const std::string& line : reporter_.messages().lines()) {
        MessageAdded(line);
    }
    UpdateCaptions();
}

void TStateForm::UpdateCaptions() {
    setWindowTitle(QtText(texts_.LangText(kTextMessagesCaption)));
    memo_->setToolTip(QtText(texts_.LangText(kTextMessagesHint)));
}

void TStateForm::PanelChanged(int panel, const std::string& text) {
    if (panelSink_) {
        panelSink_(panel, text);
    }
}

void TStateForm::ProgressChanged(std::int64_t done, std::int64_t total) {
    if (progressSink_) {
        progressSink_(done, total);
    }
}

void TStateForm::MessageAdded(const std::string& line) {
    memo_->appendPlainText(QString::fromStdString(line).replace('\r', ' '));
}

void TStateForm::MessagesCleared() {
    memo_->clear();
}

void TStateForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        reporter_.ClearMessages();
    } else if (event->key() == Qt::Key_Escape) {
        hide();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TStateForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

void TStateForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    memo_->setGeometry(0, 0, std::max(0, width() - kMemoMargin),
                       std::max(0, height() - kMemoMargin));
}

} // namespace flow::ui
