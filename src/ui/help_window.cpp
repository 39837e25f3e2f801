/*
 * Opens the help documents in a browser window and places it on the parent's screen the first time
 * it is shown.
 */
#include "ui/help_window.h"

#include "ui/window_place.h"

#include <QScreen>
#include <QUrl>

namespace flow::ui {

namespace {
// A page of the help at a comfortable line length.
constexpr QSize kHelpSize{800, 700};
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
    setWindowFlag(Qt::Window);
    setObjectName("HelpWindow");
    setOpenExternalLinks(true);
}

void HelpWindow::Open(const std::filesystem::path& document) {
    setSource(QUrl::fromLocalFile(QString::fromStdString(document.string())));
    // The title is the one the loaded document declares.
    setWindowTitle(documentTitle());
    // Only a hidden window is placed; a window that is already open keeps its place and size.
    if (!isVisible()) {
        const QScreen* shown = parentWidget() != nullptr ? parentWidget()->screen() : screen();
        if (shown != nullptr) {
            setGeometry(FitInside(shown->availableGeometry(), kHelpSize, FrameMargins(*this)));
        }
    }
    show();
    raise();
    activateWindow();
}

} // namespace flow::ui
