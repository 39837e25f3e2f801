#pragma once

#include "core/reporter.h"

#include <QWidget>

#include <filesystem>

class QPlainTextEdit;

namespace flow::ui {

// The message window: every result line of the program, as the Reporter keeps them.
class TStateForm final : public QWidget, public Reporter::Listener {
    Q_OBJECT

public:
    TStateForm(Reporter& reporter, const Texts& texts, QWidget* parent = nullptr);

    // Reporter::Listener: the message lines only; the main window shows the panels.
    void PanelChanged(int panel, const std::string& text, ReportKind kind) override;
    void MessageAdded(const std::string& line, ReportKind kind) override;
    void MessagesCleared() override;
    void ProgressChanged(std::int64_t done, std::int64_t total) override;

    // Caption in the current language.
    void UpdateCaptions();

    // The file that keeps the window's place between runs.
    void setPlaceFile(std::filesystem::path file) { placeFile_ = std::move(file); }
    // Opens where the user left the window last time; the first time beside the main window whose
    // frame is `main`, inside the screen's free area.
    void Place(const QRect& main, const QRect& available);
    // Keeps the window's place for the next run.
    void SavePlace() const;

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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendLine(const std::string& line);
    // Shows the last line again with how often it came in a row.
    void CountRepeat();

    Reporter& reporter_;
    const Texts& texts_;
    QPlainTextEdit* memo_;
    std::filesystem::path placeFile_;
    // The last line shown and how often it came in a row.
    std::string lastLine_;
    int repeats_ = 0;
    std::function<void(int, const std::string&)> panelSink_;
    std::function<void(std::int64_t, std::int64_t)> progressSink_;
};

} // namespace flow::ui
