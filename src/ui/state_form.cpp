/*
 * Shows the Reporter's message lines in a read-only memo: first the lines the Reporter already
 * holds, then each one that MessageAdded brings. A line equal to the one before is not added
 * again; instead the last memo line is rewritten with a repeat count. Panel and progress reports
 * go on to sinks set by the owner. The window's geometry is written to an INI file on every hide
 * and read back by Place, which falls back to a spot beside the main window. Delete asks the
 * Reporter to clear its messages, and Escape hides the window.
 */
#include "ui/state_form.h"

#include "core/main_text_ids.h"
#include "ui/qt_text.h"
#include "ui/window_place.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>

namespace flow::ui {

namespace {
// The memo leaves a 20-pixel margin to the right and at the bottom.
constexpr int kMemoMargin = 20;
// Room for a line of an operation's result beside its details; the least size still shows a
// few whole lines.
constexpr QSize kWindowSize{520, 400};
constexpr QSize kLeastSize{320, 160};
constexpr const char* kPlaceKey = "MessageWindow/geometry";

// One line of the memo: a text's own line breaks would split it into several.
QString ShownLine(const std::string& line) {
    // Both CR and LF become spaces, so one report is one text block and CountRepeat's last block
    // is that whole report.
    return QString::fromStdString(line).replace('\r', ' ').replace('\n', ' ');
}

QSettings PlaceSettings(const std::filesystem::path& file) {
    return {QString::fromStdString(file.string()), QSettings::IniFormat};
}
} // namespace

TStateForm::TStateForm(Reporter& reporter, const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), reporter_(reporter), texts_(texts),
      memo_(new QPlainTextEdit(this)) {
    setObjectName("TStateForm");
    memo_->setObjectName("MemoStatus");
    memo_->setReadOnly(true);
    // Long results wrap, so that every line can be read whole without scrolling sideways.
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumSize(kLeastSize);
    resize(kWindowSize);
    // Earlier lines go through AppendLine too, so repeats among them are folded as well.
    for (const std::string& line : reporter_.messages().lines()) {
        AppendLine(line);
    }
    UpdateCaptions();
}

void TStateForm::UpdateCaptions() {
    setWindowTitle(QtText(texts_.LangText(MainTextId::Messages)));
    memo_->setToolTip(QtText(texts_.LangText(MainTextId::MessagesHint)));
}

void TStateForm::PanelChanged(int panel, const std::string& text, ReportKind /*kind*/) {
    // Without a sink the panel text is dropped.
    if (panelSink_) {
        panelSink_(panel, text);
    }
}

void TStateForm::ProgressChanged(std::int64_t done, std::int64_t total) {
    if (progressSink_) {
        progressSink_(done, total);
    }
}

void TStateForm::Place(const QRect& main, const QRect& available) {
    // With no place file, or no key stored yet, kept stays empty.
    const QByteArray kept = placeFile_.empty()
                                ? QByteArray()
                                : PlaceSettings(placeFile_).value(kPlaceKey).toByteArray();
    // restoreGeometry fails on data it cannot read, and that case also falls through to the
    // default placement.
    if (kept.isEmpty() || !restoreGeometry(kept)) {
        // BesideWindow works on outer frames, so both sizes grow by the frame margins and the
        // result loses them again for setGeometry. Example: side frames of 8 pixels turn the
        // 520-pixel width into 536.
        const QMargins margins = FrameMargins(*this);
        const QRect frame = BesideWindow(available, main, kWindowSize.grownBy(margins),
                                         kLeastSize.grownBy(margins));
        setGeometry(frame.marginsRemoved(margins));
    }
    // Also applied to restored geometry, which may have been saved under a different screen
    // layout.
    KeepInsideScreen(*this);
}

void TStateForm::SavePlace() const {
    if (placeFile_.empty()) {
        return;
    }
    QSettings settings = PlaceSettings(placeFile_);
    settings.setValue(kPlaceKey, saveGeometry());
    settings.sync();
}

// The window shows every kind of report.
void TStateForm::MessageAdded(const std::string& line, ReportKind /*kind*/) {
    AppendLine(line);
}

void TStateForm::AppendLine(const std::string& line) {
    // repeats_ is zero only before the first line and after a clear, so that line is always
    // appended, even an empty one equal to the empty lastLine_. Example: "A", "A", "A" leaves one
    // memo line "A (×3)".
    if (repeats_ > 0 && line == lastLine_) {
        ++repeats_;
        CountRepeat();
        return;
    }
    lastLine_ = line;
    repeats_ = 1;
    memo_->appendPlainText(ShownLine(line));
}

void TStateForm::CountRepeat() {
    // The cursor starts at the last block and selects to its end, so insertText replaces the whole
    // line with the line plus its count.
    QTextCursor cursor(memo_->document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ShownLine(lastLine_) + QString::fromUtf8(" (\u00D7%1)").arg(repeats_));
}

void TStateForm::MessagesCleared() {
    // Both are reset so that the next line starts a new count instead of matching a line that is
    // no longer shown.
    memo_->clear();
    lastLine_.clear();
    repeats_ = 0;
}

void TStateForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // The memo itself is emptied in MessagesCleared, not here.
        reporter_.ClearMessages();
    } else if (event->key() == Qt::Key_Escape) {
        hide();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TStateForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Saved on every hide, Escape included, so the place is kept however the window goes.
    SavePlace();
    emit hidden();
}

void TStateForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    KeepInsideScreen(*this);
}

void TStateForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The memo is placed by hand, with no layout; std::max keeps the size from going negative.
    memo_->setGeometry(0, 0, std::max(0, width() - kMemoMargin),
                       std::max(0, height() - kMemoMargin));
}

} // namespace flow::ui
