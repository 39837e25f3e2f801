#include "ui/tab_order.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace flow::ui {

namespace {

std::optional<bool> ReadOnly(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->isReadOnly();
    }
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return box->isReadOnly();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
        return memo->isReadOnly();
    }
    if (const auto* memo = qobject_cast<const QTextEdit*>(widget)) {
        return memo->isReadOnly();
    }
    return std::nullopt;
}

// A read-only field keeps the focus by a click, for copying its value, but not by Tab. A field
// that becomes editable again gets the Tab back.
void FollowReadOnly(QWidget* widget) {
    constexpr const char* kTabFocusKept = "flowTabFocusKept";
    const std::optional<bool> readOnly = ReadOnly(widget);
    if (!readOnly) {
        return;
    }
    const QVariant kept = widget->property(kTabFocusKept);
    if (*readOnly && !kept.isValid() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
        widget->setProperty(kTabFocusKept, static_cast<int>(widget->focusPolicy()));
        widget->setFocusPolicy(Qt::ClickFocus);
    } else if (!*readOnly && kept.isValid()) {
        widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(kept.toInt()));
        widget->setProperty(kTabFocusKept, QVariant());
    }
}

// Widgets whose controls are read inside them; anything else that takes the Tab is one stop
// (a spin box or a combo box with its own line edit inside). A checkable group box is both.
bool Holds(const QWidget* widget) {
    return qobject_cast<const QGroupBox*>(widget) != nullptr ||
           qobject_cast<const QTabWidget*>(widget) != nullptr ||
           qobject_cast<const QStackedWidget*>(widget) != nullptr ||
           qobject_cast<const QScrollArea*>(widget) != nullptr ||
           (widget->focusPolicy() & Qt::TabFocus) == 0;
}

// A scroll area only passes the focus on to what it shows.
bool TakesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr &&
           qobject_cast<const QScrollArea*>(widget) == nullptr && ReadOnly(widget) != true;
}

struct Unit {
    QWidget* widget;
    QRect rect;
};

// Rows from top to bottom, each from left to right. A row reaches down half the height of its
// smallest unit, so that a label and a taller field beside it are one row while a box below a
// smaller one beside a tall one starts a row of its own.
void SortReadingOrder(std::vector<Unit>& units) {
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.rect.top() < b.rect.top(); });
    auto rowBegin = units.begin();
    while (rowBegin != units.end()) {
        int rowEnd = rowBegin->rect.top() + std::max(1, rowBegin->rect.height() / 2);
        auto next = rowBegin;
        while (next != units.end() && next->rect.top() < rowEnd) {
            rowEnd = std::min(rowEnd, next->rect.top() + std::max(1, next->rect.height() / 2));
            ++next;
        }
        std::stable_sort(rowBegin, next, [](const Unit& a, const Unit& b) {
            return a.rect.left() < b.rect.left();
        });
        rowBegin = next;
    }
}

void Collect(QWidget* container, std::vector<QWidget*>& order) {
    std::vector<Unit> units;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && !widget->isHidden()) {
            units.push_back({widget, widget->geometry()});
        }
    }
    SortReadingOrder(units);
    for (const Unit& unit : units) {
        if (TakesTab(unit.widget)) {
            order.push_back(unit.widget);
        }
        if (Holds(unit.widget)) {
            Collect(unit.widget, order);
        }
    }
}

class ReadingOrderKeeper final : public QObject {
public:
    ReadingOrderKeeper(QWidget* page, QWidget* root) : QObject(page), root_(root) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            for (QWidget* widget : root_->findChildren<QWidget*>()) {
                FollowReadOnly(widget);
            }
            const std::vector<QWidget*> order = ReadingOrder(root_);
            for (std::size_t i = 1; i < order.size(); ++i) {
                QWidget::setTabOrder(order[i - 1], order[i]);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* root_;
};

} // namespace

std::vector<QWidget*> ReadingOrder(QWidget* container) {
    std::vector<QWidget*> order;
    Collect(container, order);
    return order;
}

void KeepReadingOrder(QWidget* page, QWidget* root) {
    page->installEventFilter(new ReadingOrderKeeper(page, root));
}

} // namespace flow::ui
