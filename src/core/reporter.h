#pragma once

#include "core/message_lines.h"
#include "core/texts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace flow {

// What a report is, so that a front end can choose what to show: a command line that is asked to
// be quiet keeps the errors, a progress line can overwrite the one before.
enum class ReportKind {
    Error,    // an operation failed
    Warning,  // it went on, but something needs attention
    Status,   // what an operation did
    Progress, // a step of a long operation, outdated by the next
    Detail,   // background for whoever looks closely
};

// Where operations report their progress: the three status panels (0 = interface in use,
// 1 = results and errors, 2 = program version) and the message window. A panel-1 status is also
// a message-window line. Front ends watch the changes through a Listener.
class Reporter {
public:
    static constexpr int kInterfacePanel = 0;
    static constexpr int kResultPanel = 1;
    static constexpr int kVersionPanel = 2;

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void PanelChanged(int panel, const std::string& text, ReportKind kind) = 0;
        virtual void MessageAdded(const std::string& line, ReportKind kind) = 0;
        // The message window was emptied; the lines that stand now follow as MessageAdded.
        virtual void MessagesCleared() = 0;
        // A long operation has done `done` of `total` steps; total 0: it has ended.
        virtual void ProgressChanged(std::int64_t /*done*/, std::int64_t /*total*/) {}
    };

    explicit Reporter(const Texts& texts) : texts_(texts) {}

    void setListener(Listener* listener) { listener_ = listener; }

    void ShowStatus(int panel, std::string_view text, ReportKind kind = ReportKind::Status);
    void AddMessage(std::string_view text, ReportKind kind = ReportKind::Status);
    void ClearMessages();
    void ShowProgress(std::int64_t done, std::int64_t total);

    const std::string& panel(int panel) const;
    const MessageLines& messages() const { return messages_; }

private:
    const Texts& texts_;
    Listener* listener_ = nullptr;
    std::array<std::string, 3> panels_;
    MessageLines messages_;
};

// Shows the progress of a long operation for as long as it lives, and ends the display on every
// way out of the operation.
class ProgressDisplay {
public:
    ProgressDisplay(Reporter& reporter, std::int64_t total) : reporter_(reporter), total_(total) {
        reporter_.ShowProgress(0, total_);
    }
    ~ProgressDisplay() { reporter_.ShowProgress(0, 0); }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void Step(std::int64_t done) { reporter_.ShowProgress(done, total_); }

private:
    Reporter& reporter_;
    std::int64_t total_;
};

} // namespace flow
