/*
 * Creates named controls and gives them captions, hints and item lists in the current language.
 * Named creates a widget with an objectName. BuddyLabel and CommandButton build the label and the
 * action-driven button that sit beside a field. ApplyControlTexts goes through a table of
 * ControlText rows, finds each control or action by name, and sets its text according to its type.
 * Combo boxes and check lists get their items from the caption's comma text.
 */
#include "ui/control_texts.h"

#include "ui/lookup.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace flow::ui {

namespace {

QString Text(const Texts& texts, TextTable table, int id) {
    // The Main table reads LangText, and any other table reads LangTestText.
    return QtText(table == TextTable::Main ? texts.LangText(id) : texts.LangTestText(id));
}

void SetItems(QComboBox* box, const QStringList& items) {
    // Relabelling is no choice of the operator's: the handlers stay quiet.
    const QSignalBlocker quiet(box);
    const int current = box->currentIndex();
    box->clear();
    box->addItems(items);
    // The selected index survives relabelling and is clamped into the new range; for example,
    // index 5 with three new items becomes 2, and -1 becomes 0.
    box->setCurrentIndex(std::clamp(current, 0, static_cast<int>(items.size()) - 1));
}

void SetItems(QListWidget* list, const QStringList& items) {
    const QSignalBlocker quiet(list);
    // The list only grows. New rows are checkable and start unchecked, and existing rows keep
    // their check state. Rows beyond the new item count keep their old text.
    for (int i = list->count(); i < items.size(); ++i) {
        auto* item = new QListWidgetItem(list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (int i = 0; i < items.size(); ++i) {
        list->item(i)->setText(items[i]);
    }
}

} // namespace

QLabel* BuddyLabel(QWidget* field, const char* name) {
    // Qt finds a buddy label among the field's siblings only.
    auto* label = Named<QLabel>(field->parentWidget(), name);
    label->setBuddy(field);
    return label;
}

QToolButton* CommandButton(QAction* command, const char* name, QWidget* parent) {
    auto* button = Named<QToolButton>(parent, name);
    // The button takes its text, enabled state and clicks from the action, so disabling the action
    // also disables the button.
    button->setDefaultAction(command);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void ApplyControlTexts(const QObject* root, std::span<const ControlText> rows, const Texts& texts) {
    for (const ControlText& row : rows) {
        QObject* control = Child<QObject>(*root, row.name);
        // A row with no caption id shows its `fixed` text, which may be empty.
        const QString caption =
            row.caption != kNoText
                ? Text(texts, row.table, row.caption)
                : QString::fromUtf8(row.fixed.data(), static_cast<qsizetype>(row.fixed.size()));
        const QString hint = row.hint != kNoText ? Text(texts, row.table, row.hint) : QString();
        // Actions are not widgets, so they are handled first and receive both tool tip and status
        // tip.
        if (auto* action = qobject_cast<QAction*>(control)) {
            action->setText(caption);
            action->setToolTip(hint);
            action->setStatusTip(hint);
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget == nullptr) {
            continue;
        }
        widget->setToolTip(hint);
        // QAbstractButton comes first, so check boxes, push buttons and tool buttons all take the
        // caption as their text. A widget of any other type, such as a line edit, keeps only the
        // tool tip.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(caption);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            SetItems(box, CommaTextItems(caption.toStdString()));
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            SetItems(list, CommaTextItems(caption.toStdString()));
        }
    }
}

} // namespace flow::ui
