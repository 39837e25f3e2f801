/*
 * Turns the program's prompt and file-chooser requests into Qt message boxes and file dialogs, and
 * holds a wait cursor for a scope. Ask maps the requested button set to standard buttons through
 * ButtonsOf, runs the box modally and maps the clicked button back to an answer. The file chooser
 * converts the text table's filters with QtFileFilter and starts in the user's documents folder
 * when no directory is given. It returns no path when the user cancels. Saving and appending share
 * one dialog set-up that differs only in whether replacing an existing file is confirmed first.
 */
#include "ui/dialogs.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

namespace flow::ui {

namespace {

// Pairs a Qt standard button with the answer it stands for; one list both adds the buttons to the
// box and maps the click back.
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    PromptAnswer answer;
};

std::vector<ButtonAnswer> ButtonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return {{QMessageBox::Ok, PromptAnswer::Ok}};
    case PromptButtons::Cancel:
        return {{QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::OkCancel:
        return {{QMessageBox::Ok, PromptAnswer::Ok}, {QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::YesCancel:
        return {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::YesNo:
        return {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::No, PromptAnswer::No}};
    case PromptButtons::CancelIgnore:
        return {{QMessageBox::Cancel, PromptAnswer::Cancel},
                {QMessageBox::Ignore, PromptAnswer::Ignore}};
    }
    // A value the switch does not name gets a lone Ok button.
    return {{QMessageBox::Ok, PromptAnswer::Ok}};
}

QMessageBox::Icon IconOf(PromptKind kind) {
    switch (kind) {
    case PromptKind::Information:
        return QMessageBox::Information;
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Error:
        return QMessageBox::Critical;
    case PromptKind::Confirmation:
        return QMessageBox::Question;
    }
    // A kind the switch does not name shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

PromptAnswer MessageBoxPrompts::Ask(PromptKind kind, std::string_view text, PromptButtons buttons) {
    // The box starts with no buttons, so exactly the ones from ButtonsOf appear.
    QMessageBox box(IconOf(kind), QGuiApplication::applicationDisplayName(), QtText(text),
                    QMessageBox::NoButton, parent_);
    const auto choices = ButtonsOf(buttons);
    for (const ButtonAnswer& choice : choices) {
        box.addButton(choice.button);
    }
    // exec returns the value of the clicked standard button.
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonAnswer& choice : choices) {
        if (choice.button == clicked) {
            return choice.answer;
        }
    }
    // A result that matches none of the listed buttons gets the answer CancellingAnswer gives for
    // this button set.
    return CancellingAnswer(buttons);
}

// Pairs of description and pattern become Qt entries joined by ";;". For example,
// "Logs|*.log;*.txt|All|*" gives "Logs (*.log *.txt);;All (*)". A description that already holds
// "(" is kept as it is. A trailing description with no pattern is dropped.
QString QtFileFilter(std::string_view filter) {
    const QString text = QtText(filter);
    if (!text.contains('|')) {
        return text;
    }
    const QStringList parts = text.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one entry with spaces, not semicolons.
        patterns.replace(';', ' ');
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

namespace {

// Logs and exports start in the user's documents, not wherever the program was started from.
QString StartDir(const std::filesystem::path& dir) {
    return dir.empty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                       : QString::fromStdString(dir.string());
}

} // namespace

std::optional<std::filesystem::path>
DialogFileChooser::OpenFileName(std::string_view title, std::string_view filter,
                                const std::filesystem::path& dir) {
    // An empty name means the dialog was cancelled.
    const QString name =
        QFileDialog::getOpenFileName(parent_, QtText(title), StartDir(dir), QtFileFilter(filter));
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(name.toStdString());
}

std::optional<std::filesystem::path>
DialogFileChooser::SaveFileName(std::string_view title, std::string_view filter,
                                const std::filesystem::path& dir, std::string_view suggestedName,
                                std::string_view defaultExt) {
    return Save(title, filter, dir, suggestedName, defaultExt, true);
}

std::optional<std::filesystem::path>
DialogFileChooser::AppendFileName(std::string_view title, std::string_view filter,
                                  const std::filesystem::path& dir, std::string_view suggestedName,
                                  std::string_view defaultExt) {
    return Save(title, filter, dir, suggestedName, defaultExt, false);
}

std::optional<std::filesystem::path>
DialogFileChooser::Save(std::string_view title, std::string_view filter,
                        const std::filesystem::path& dir, std::string_view suggestedName,
                        std::string_view defaultExt, bool confirmReplace) {
    // The dialog opens in the start directory with the suggested name already filled in.
    const QString start = StartDir(dir) + '/' + QString::fromStdString(std::string(suggestedName));
    QFileDialog dialog(parent_, QtText(title), start, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // When replacing is not confirmed, as for AppendFileName, an existing file is accepted without
    // a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(QtText(defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

BusyCursor::BusyCursor() {
    // Qt keeps override cursors on a stack, so nested BusyCursors unwind in order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace flow::ui
