#include "core/reporter.h"

#include "core/main_text_ids.h"

namespace flow {

void Reporter::ShowStatus(int panel, std::string_view text, ReportKind kind) {
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) {
        return;
    }
    panels_[static_cast<std::size_t>(panel)] = std::string(text);
    if (listener_ != nullptr) {
        listener_->PanelChanged(panel, panels_[static_cast<std::size_t>(panel)], kind);
    }
    if (panel == kResultPanel) {
        AddMessage(text, kind);
    }
}

void Reporter::AddMessage(std::string_view text, ReportKind kind) {
    const std::size_t before = messages_.lines().size();
    const bool cleared =
        messages_.Add(std::string(text), texts_.LangText(MainTextId::TooManyMessages),
                      texts_.LangText(MainTextId::MessagesCleared));
    if (listener_ == nullptr) {
        return;
    }
    const auto& lines = messages_.lines();
    std::size_t first = before;
    if (cleared) {
        listener_->MessagesCleared();
        first = 0;
    }
    // Beside the text the lines hold only the notices of a full window: the one that it was
    // cleared stands first after clearing, the one that it fills up right after the text.
    const std::size_t added = cleared ? 1 : before;
    for (std::size_t i = first; i < lines.size(); ++i) {
        listener_->MessageAdded(lines[i], i == added ? kind : ReportKind::Warning);
    }
}

void Reporter::ClearMessages() {
    messages_.Clear();
    if (listener_ != nullptr) {
        listener_->MessagesCleared();
    }
}

void Reporter::ShowProgress(std::int64_t done, std::int64_t total) {
    if (listener_ != nullptr) {
        listener_->ProgressChanged(done, total);
    }
}

const std::string& Reporter::panel(int panel) const {
    static const std::string empty;
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) {
        return empty;
    }
    return panels_[static_cast<std::size_t>(panel)];
}

} // namespace flow
