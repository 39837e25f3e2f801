/*
 * Checks the two dialog adapters against real Qt dialogs. MessageBoxPrompts must offer exactly the
 * standard buttons of each PromptButtons set, return the one clicked and take the application
 * display name as its title. DialogFileChooser must ask about overwriting only for a file it
 * replaces. Both dialogs run modal and block the call, so a QTimer polls for the active modal
 * widget and answers it from inside that nested loop.
 */
#include "gui_fixture.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace flow::ui {
namespace {

class MessageBoxPromptsTest : public GuiTest {
protected:
    // Asks, and once the box is up hands it to `answer`, which must close it.
    PromptAnswer AskAndAnswer(PromptButtons buttons,
                              const std::function<void(QMessageBox*)>& answer) {
        // The timer lives on this frame, which is still running while Ask blocks, so its slot
        // fires every 10 ms until the box appears.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&poll, &answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                answer(box);
            }
        });
        poll.start();
        return prompts_.Ask(PromptKind::Error, "Unknown Type", buttons);
    }

    MessageBoxPrompts prompts_{nullptr};
};

TEST_F(MessageBoxPromptsTest, EachButtonSetIsOfferedAndItsButtonsAnswer) {
    using Button = QMessageBox::StandardButton;
    struct Case {
        PromptButtons buttons;
        QList<Button> shown;
        Button clicked;
        PromptAnswer answer;
    };
    const Case cases[] = {
        {PromptButtons::Ok, {QMessageBox::Ok}, QMessageBox::Ok, PromptAnswer::Ok},
        {PromptButtons::Cancel, {QMessageBox::Cancel}, QMessageBox::Cancel, PromptAnswer::Cancel},
        {PromptButtons::OkCancel,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Cancel,
         PromptAnswer::Cancel},
        {PromptButtons::YesCancel,
         {QMessageBox::Yes, QMessageBox::Cancel},
         QMessageBox::Yes,
         PromptAnswer::Yes},
        {PromptButtons::CancelIgnore,
         {QMessageBox::Cancel, QMessageBox::Ignore},
         QMessageBox::Ignore,
         PromptAnswer::Ignore},
    };
    QGuiApplication::setApplicationDisplayName("Monitor");
    for (const Case& c : cases) {
        QList<Button> shown;
        QString title;
        const PromptAnswer answer = AskAndAnswer(c.buttons, [&](QMessageBox* box) {
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons()) {
                shown << box->standardButton(button);
            }
            box->button(c.clicked)->click();
        });
        // Both lists are sorted because the order in which a box lays out its buttons follows the
        // style, not the order in which they were asked for.
        std::sort(shown.begin(), shown.end());
        QList<Button> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << static_cast<int>(c.buttons);
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.buttons);
        EXPECT_EQ(title, "Monitor") << "the application title";
    }
}

using DialogFileChooserTest = GuiTest;

// A file that is replaced is asked about; one that only grows (the line trace) is not.
TEST_F(DialogFileChooserTest, OnlyAFileThatIsReplacedIsAskedAbout) {
    struct Case {
        const char* what;
        std::function<std::optional<std::filesystem::path>(FileChooser&)> choose;
        bool asks;
    };
    // Both choosers get the same arguments, so the only difference left is the overwrite option.
    const Case cases[] = {
        {"save", [](FileChooser& f) { return f.SaveFileName("Save", "", {}, "a.txt", "txt"); },
         true},
        {"append", [](FileChooser& f) { return f.AppendFileName("Trace", "", {}, "a.txt", "txt"); },
         false},
    };
    for (const Case& c : cases) {
        DialogFileChooser chooser(nullptr);
        // Stays empty if no dialog ever appears, which then fails the comparison with c.asks.
        std::optional<bool> asks;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                // The overwrite question is on unless DontConfirmOverwrite is set; reject cancels
                // the dialog, so each chooser returns nullopt.
                asks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
                dialog->reject();
            }
        });
        poll.start();
        EXPECT_EQ(c.choose(chooser), std::nullopt) << c.what;
        EXPECT_EQ(asks, c.asks) << c.what;
    }
}

} // namespace
} // namespace flow::ui
