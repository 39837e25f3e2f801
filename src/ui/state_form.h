#pragma once

#include "core/reporter.h"

#include <QWidget>

class QPlainTextEdit;

namespace flow::ui {

// The message window: every result line of the program, as the Reporter keeps them.
class TStateForm final : public QWidget, public Reporter::Listener {
    Q_OBJECT

public:
    TStateForm(Reporter& reporter, const Texts& texts, QWidget* parent = nullptr);

    // Reporter::Listener: the message lines only; the main window shows the panels.
    void PanelChanged(int panel, const std::string& text) override;
    void MessageAdded(const std::string& line) override;
    void MessagesCleared() override;
    void ProgressChanged(std::int64_t done, std::int64_t total) override;

    // Caption in the current language.
    void UpdateCaptions();

    // Status panels go on to the main window.
    void setPanelSink(std::function<void(int, const std::string&)> sink) {
        panelSink_ = std::move(sink);
    }

    // Progress of long operations goes on to the main window's status bar.
    void setProgressSink(std::function<void(std::int64_t, std::int64_t)> sink) {
        progressSink_ = std::move(sink);
    }

signals:
    void hidden();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Reporter& reporter_;
    const Texts& texts_;
    QPlainTextEdit* memo_;
    std::function<void(int, const std::string&)> panelSink_;
    std::function<void(std::int64_t, std::int64_t)> progressSink_;
};

} // namespace flow::ui
