/*
 * Maps each control kind of the parameter table to a stateless binder that creates the widget,
 * fills it from the dialog record and writes the user's change back. Create connects the widget's
 * change signal to the caller's callback, passing the widget as sender; ShowItems puts in the
 * language-dependent items, Show the current value, and Take hands the widget's state to the
 * matching Apply function for the record. BinderFor returns one shared instance per kind, so a
 * binder holds no per-widget state.
 */
#include "ui/parameter_binders.h"

#include "ui/field_width.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <map>
#include <vector>

namespace flow::ui {

namespace {

// A new widget of the pages whose `signal` reports a change by the user.
template <typename Widget, typename Signal>
Widget* Connected(QWidget* parent, QObject* receiver, Signal signal,
                  const ControlBinder::Changed& changed) {
    auto* widget = new Widget(parent);
    // The callback is copied into the lambda, so it outlives the caller's reference; the receiver
    // is the connection's context, so the connection ends when the receiver is destroyed. Signal
    // arguments are dropped and the widget itself is passed on.
    QObject::connect(widget, signal, receiver, [changed, widget] { changed(widget); });
    return widget;
}

// Integer and real edits: a typed entry is taken when the user leaves the field or presses Enter.
class EditBinder final : public ControlBinder {
public:
    QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const override {
        return Connected<QLineEdit>(parent, receiver, &QLineEdit::editingFinished, changed);
    }
    void Show(QWidget* widget, const ControlView& view) const override {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setText(view.text);
        // Wide enough for every value it may show, in the unit and language of the moment.
        QStringList shown;
        // The minimum width comes from every text ShownTexts returns for this control, not only
        // the current one, so the field keeps its width as the value changes.
        for (const std::string& value :
             ShownTexts(view.control, view.record, view.display, view.texts)) {
            shown << QString::fromStdString(value);
        }
        edit->setMinimumWidth(LineEditWidth(edit, shown));
    }
    void Take(const QWidget* widget, const ControlEntry& entry) const override {
        // The whole field text goes on as UTF-8; checking and converting it is left to ApplyText.
        ApplyText(entry.control, entry.record,
                  static_cast<const QLineEdit*>(widget)->text().toStdString(), entry.display,
                  entry.texts);
    }
};

class SelectionBinder final : public ControlBinder {
public:
    QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const override {
        auto* combo =
            Connected<QComboBox>(parent, receiver, &QComboBox::currentIndexChanged, changed);
        // The combo box widens to its longest item after each ShowItems.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return combo;
    }
    void ShowItems(QWidget* widget, const ParameterControl& control,
                   const Texts& texts) const override {
        auto* combo = static_cast<QComboBox*>(widget);
        // Clearing first makes a language change replace the items instead of appending a second
        // set.
        combo->clear();
        combo->addItems(CommaTextItems(texts.LangText(control.itemsText)));
    }
    void Show(QWidget* widget, const ControlView& view) const override {
        static_cast<QComboBox*>(widget)->setCurrentIndex(
            SelectedItem(view.control, view.record, view.texts));
    }
    void Take(const QWidget* widget, const ControlEntry& entry) const override {
        ApplySelection(entry.control, entry.record,
                       static_cast<const QComboBox*>(widget)->currentIndex());
    }
};

class CheckBoxBinder final : public ControlBinder {
public:
    QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const override {
        return Connected<QCheckBox>(parent, receiver, &QCheckBox::toggled, changed);
    }
    CaptionPlace Caption() const override { return CaptionPlace::Inside; }
    void Show(QWidget* widget, const ControlView& view) const override {
        auto* check = static_cast<QCheckBox*>(widget);
        check->setText(view.caption);
        // Checked only when the text is exactly "1"; any other text unchecks the box.
        check->setChecked(view.text == "1");
    }
    void Take(const QWidget* widget, const ControlEntry& entry) const override {
        ApplyCheck(entry.control, entry.record, static_cast<const QCheckBox*>(widget)->isChecked());
    }
};

class CheckListBinder final : public ControlBinder {
public:
    QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const override {
        return Connected<QListWidget>(parent, receiver, &QListWidget::itemChanged, changed);
    }
    // A check list is as wide as its longest item; its caption above it keeps the group from
    // growing by the caption's width too.
    CaptionPlace Caption() const override { return CaptionPlace::Above; }
    void ShowItems(QWidget* widget, const ParameterControl& control,
                   const Texts& texts) const override {
        auto* list = static_cast<QListWidget*>(widget);
        list->clear();
        for (const QString& text : CommaTextItems(texts.LangText(control.itemsText))) {
            auto* item = new QListWidgetItem(text, list);
            // Items become checkable and start unchecked; Show sets their states afterwards.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        FitCheckList(list);
    }
    void Show(QWidget* widget, const ControlView& view) const override {
        auto* list = static_cast<QListWidget*>(widget);
        // The text holds one character per item in order: "101" checks items 0 and 2 and unchecks
        // item 1. The loop stops at the shorter of list and text, so items past the text's end
        // keep their state.
        for (int i = 0; i < list->count() && i < view.text.size(); ++i) {
            list->item(i)->setCheckState(view.text[i] == '1' ? Qt::Checked : Qt::Unchecked);
        }
    }
    void Take(const QWidget* widget, const ControlEntry& entry) const override {
        const auto* list = static_cast<const QListWidget*>(widget);
        // One flag per item, in list order, the same order Show reads the text in.
        std::vector<bool> checked;
        for (int i = 0; i < list->count(); ++i) {
            checked.push_back(list->item(i)->checkState() == Qt::Checked);
        }
        ApplyCheckList(entry.control, entry.record, checked);
    }
};

// Panels and buttons act on a click.
class ClickBinder : public ControlBinder {
public:
    QWidget* Create(QWidget* parent, QObject* receiver, const Changed& changed) const override {
        return Connected<QPushButton>(parent, receiver, &QPushButton::clicked, changed);
    }
    // Only the control, the record and the display type go to ApplyClick; the widget's own state
    // plays no part. ClickBinder has no Show, so only its subclasses can be made.
    void Take(const QWidget* /*widget*/, const ControlEntry& entry) const override {
        ApplyClick(entry.control, entry.record, entry.display.type);
    }
};

// A panel says the state of its bit; the colour of its caption whether it can be clicked.
class PanelBinder final : public ClickBinder {
public:
    void Show(QWidget* widget, const ControlView& view) const override {
        auto* panel = static_cast<QPushButton*>(widget);
        panel->setText(view.text);
        // Only the caption colour shows whether the bit can be clicked, navy when enabled and grey
        // otherwise; the button itself is not disabled here.
        panel->setStyleSheet(view.enabled ? "color: #000080" : "color: #808080");
    }
};

class ButtonBinder final : public ClickBinder {
public:
    CaptionPlace Caption() const override { return CaptionPlace::Inside; }
    void Show(QWidget* widget, const ControlView& view) const override {
        // The caption is the button's text; the view's value text is not shown.
        static_cast<QPushButton*>(widget)->setText(view.caption);
    }
};

} // namespace

// Binders and map are function-local statics built on the first call; both edit kinds share one
// EditBinder. map::at throws std::out_of_range for a kind missing from the map.
const ControlBinder& BinderFor(ControlKind kind) {
    static const EditBinder edit;
    static const SelectionBinder selection;
    static const CheckBoxBinder checkBox;
    static const CheckListBinder checkList;
    static const PanelBinder panel;
    static const ButtonBinder button;
    static const std::map<ControlKind, const ControlBinder*> binders{
        {ControlKind::IntegerEdit, &edit},    {ControlKind::RealEdit, &edit},
        {ControlKind::Selection, &selection}, {ControlKind::CheckBox, &checkBox},
        {ControlKind::CheckList, &checkList}, {ControlKind::Panel, &panel},
        {ControlKind::Button, &button},
    };
    return *binders.at(kind);
}

} // namespace flow::ui
