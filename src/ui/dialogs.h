#pragma once

#include "core/file_chooser.h"
#include "core/prompts.h"

#include <QString>

class QWidget;

namespace flow::ui {

// Questions and notices as message boxes.
class MessageBoxPrompts final : public Prompts {
public:
    explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
    PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) override;

private:
    QWidget* parent_;
};

// Open and save dialogs; the filter is the text table's, "Name (*.ext)|..." or Qt form.
class DialogFileChooser final : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> OpenFileName(std::string_view title,
                                                      std::string_view filter,
                                                      const std::filesystem::path& dir) override;
    std::optional<std::filesystem::path>
    SaveFileName(std::string_view title, std::string_view filter, const std::filesystem::path& dir,
                 std::string_view suggestedName, std::string_view defaultExt) override;
    std::optional<std::filesystem::path> AppendFileName(std::string_view title,
                                                        std::string_view filter,
                                                        const std::filesystem::path& dir,
                                                        std::string_view suggestedName,
                                                        std::string_view defaultExt) override;

private:
    std::optional<std::filesystem::path> Save(std::string_view title, std::string_view filter,
                                              const std::filesystem::path& dir,
                                              std::string_view suggestedName,
                                              std::string_view defaultExt, bool confirmReplace);

    QWidget* parent_;
};

// The hourglass while an interface is scanned or opened; back to normal on every way out.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A filter in "description|pattern|description|pattern" form turned into Qt's form; a filter
// already in Qt's form stays as it is.
QString QtFileFilter(std::string_view filter);

} // namespace flow::ui
