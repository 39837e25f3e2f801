#pragma once

#include <QTextBrowser>

#include <filesystem>

namespace flow::ui {

// The help documents in a window of the program, for machines where no browser can be started.
// Links between the documents stay in the window; links to the web go to the system.
class HelpWindow final : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the document, brought to the front.
    void Open(const std::filesystem::path& document);
};

} // namespace flow::ui
