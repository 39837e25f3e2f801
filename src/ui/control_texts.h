#pragma once

#include "core/texts.h"
#include "ui/actions_and_pages.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <span>
#include <string_view>

class QAction;
class QLabel;
class QToolButton;

namespace flow::ui {

// The caption, hint and item texts of one control, found by its objectName. A caption id of
// kNoText keeps `fixed` in both languages; a hint id of kNoText leaves the hint empty. Combo boxes
// and check lists take their items from the caption's comma text.
struct ControlText {
    std::string_view name;
    TextTable table;
    int caption;
    int hint = kNoText;
    std::string_view fixed = {};
};

// A new control of type W under `parent`, named for the tests and the texts.
template <class W> W* Named(QWidget* parent, const char* name) {
    auto* control = new W(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A new label named `name` beside `field` that names the field to screen readers as its buddy.
QLabel* BuddyLabel(QWidget* field, const char* name);

// A button that shows and triggers `command`.
QToolButton* CommandButton(QAction* command, const char* name, QWidget* parent);

// Puts the texts of `rows` on the controls and actions below `root` in the language of `texts`.
void ApplyControlTexts(const QObject* root, std::span<const ControlText> rows, const Texts& texts);

} // namespace flow::ui
