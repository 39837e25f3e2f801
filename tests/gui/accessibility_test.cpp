/*
 * GUI tests of what an accessibility client reads from the main form, started with settings under
 * which the test expects all eight named tab pages to exist. The first test visits every page of
 * every tab widget, collects the line edits, spin boxes, combo boxes and buttons that have no
 * accessible name, then repeats the check on the whole form in English and after the MILDt action
 * switches to German. The second test checks that the names of three controls change with MILDt
 * and return unchanged with MILEn. The third checks the name and description of two diagrams,
 * before and after changes to their scales and curves and after the language switch.
 */
#include "gui_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace flow::ui {
namespace {

constexpr const char* kAllPagesConfig =
    "[SETTINGS]\nLANGUAGE=ENGLISH\nMESSAGEWINDOW=ON\nMODE=SERVICE MANUFACTURE\n";

// What a screen reader or an AT-SPI client reads as the widget's name or description.
QString AccessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // A missing interface gives an empty string, and trimming makes a whitespace-only name count
    // as empty, so both are reported as nameless.
    return accessible == nullptr ? QString() : accessible->text(text).trimmed();
}

QString AccessibleName(QWidget* widget) {
    return AccessibleText(widget, QAccessible::Name);
}

// Only these four widget kinds count as controls; labels, frames and other widgets are never
// reported.
bool IsControl(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

// The controls below `root` that an AT client finds without a name, by objectName (or, for
// unnamed ones, by class under the parent's objectName).
QStringList Nameless(const QWidget* root) {
    QStringList nameless;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Qt's own parts of compound widgets (a spin box's editor, a table's corner button) are
        // reached through their owner.
        const bool part = widget->objectName().startsWith("qt_") ||
                          (widget->objectName().isEmpty() &&
                           qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr);
        if (!IsControl(widget) || part) {
            continue;
        }
        if (AccessibleName(widget).isEmpty()) {
            // Named controls are listed by objectName; unnamed ones by class and parent, for
            // example "QLineEdit in TSCal".
            nameless << (widget->objectName().isEmpty()
                             ? QString(widget->metaObject()->className()) + " in " +
                                   widget->parentWidget()->objectName()
                             : widget->objectName());
        }
    }
    return nameless;
}

} // namespace

TEST_F(MainFormTest, EveryControlOfEveryPageHasAnAccessibleName) {
    Start(kAllPagesConfig);
    form_->show();
    QStringList nameless;
    QStringList pages;
    for (QTabWidget* control : form_->findChildren<QTabWidget*>()) {
        for (int i = 0; i < control->count(); ++i) {
            control->setCurrentIndex(i);
            nameless << Nameless(control->widget(i));
            pages << control->widget(i)->objectName();
        }
    }
    // Fails for any of these pages that the walk over the tab widgets did not reach.
    for (const char* page : {"TSMonitor", "TSTable", "TTSpecial", "TSCal", "TSBoot", "TSM0Tab",
                             "TSTestCal", "TSImage"}) {
        EXPECT_TRUE(pages.contains(page)) << page;
    }
    // The password dialog, the message window and the status bar.
    nameless << Nameless(form_.get());
    // Controls found both on a page and by the search of the whole form would otherwise be listed
    // twice.
    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(", ").toStdString();
    // The message attached to the next check says German, so MILDt is the switch to German, after
    // which the whole form is searched again.
    form_->action("MILDt")->trigger();
    nameless = Nameless(form_.get());
    EXPECT_TRUE(nameless.isEmpty()) << "in German: " << nameless.join(", ").toStdString();
}

TEST_F(MainFormTest, AccessibleNamesFollowTheLanguage) {
    Start(kAllPagesConfig);
    struct Case {
        const char* control;
        const char* english;
        const char* german;
    };
    // A field named by its label, one by its hint, a check box by its caption.
    const Case cases[] = {
        {"EF_CreepFlow", "Creeping Flow Suppr. ml/s", "Schleichmengenunterdr. ml/s"},
        {"EMaxFlow", "Full scale of the flow axis", "Vollausschlag der Durchflussachse"},
        {"ChBVolAutoReset", "Volume Auto Reset", "Volumen Auto-Reset"},
    };
    // Reads the names in the order of cases, so the returned list indexes in parallel with it.
    auto names = [this, &cases] {
        QStringList found;
        for (const Case& c : cases) {
            found << AccessibleName(form_->findChild<QWidget*>(c.control));
        }
        return found;
    };
    const QStringList english = names();
    form_->action("MILDt")->trigger();
    const QStringList german = names();
    // MILEn switches back, and the names must equal the English ones read first.
    form_->action("MILEn")->trigger();
    EXPECT_EQ(names(), english) << "and back";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(english[i].toStdString(), cases[i].english) << cases[i].control;
        EXPECT_EQ(german[i].toStdString(), cases[i].german) << cases[i].control;
    }
}

TEST_F(MainFormTest, DiagramsDescribeTheirCurvesAndScales) {
    Start(kAllPagesConfig);
    auto* diagram = form_->findChild<QWidget*>("PB");
    auto* m0 = form_->findChild<QWidget*>("PBT1");
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(m0, nullptr);
    // Joins the accessible name and description with " | ", the form every expected string below
    // uses.
    auto describe = [](QWidget* widget) {
        return (AccessibleName(widget) + " | " + AccessibleText(widget, QAccessible::Description))
            .toStdString();
    };
    EXPECT_EQ(describe(diagram),
              "Diagram | Curves: Flow 1; Flow axis ±10 ml/s; Records shown: 640");
    auto* m0Min = form_->findChild<QLineEdit*>("ET1DiaYmin");
    auto* m0Max = form_->findChild<QLineEdit*>("ET1DiaYmax");
    // The sensor type decides the scale.
    auto m0Scale = [&](const char* min, const char* max) {
        return (min + m0Min->text() + "; " + max + m0Max->text()).toStdString();
    };
    EXPECT_EQ(describe(m0), "M0 Diagram | Curves: CH1 b, CH1 f, CH2 b, CH2 f; " +
                                m0Scale("Scale, min. [µs]: ", "Scale, max. [µs]: "));

    auto* scale = form_->findChild<QLineEdit*>("EMaxFlow");
    scale->setText("25");
    // Emitted by hand because setText alone does not emit editingFinished, and the form is
    // expected to update only on that signal.
    emit scale->editingFinished();
    // With the standard deviation shown, Flow 1 hidden and CH1 b turned off, the expected curve
    // lists below lose Flow 1 and CH1 b.
    form_->action("MIShowStDev")->trigger();
    form_->action("MIShowDiaFlow1")->trigger();
    form_->findChild<QAbstractButton*>("ChBT1ShowCH1b")->click();
    m0Max->setText("60");
    emit m0Max->editingFinished();
    EXPECT_EQ(describe(diagram), "Diagram | Curves: Standard Deviation; Flow axis ±25 ml/s; "
                                 "Standard deviation axis 0 to 1000 ps; Records shown: 640");
    // The edited maximum of 60 must stay in the field and show up in the M0 description through
    // m0Scale.
    EXPECT_EQ(m0Max->text(), "60");
    EXPECT_EQ(describe(m0), "M0 Diagram | Curves: CH1 f, CH2 b, CH2 f; " +
                                m0Scale("Scale, min. [µs]: ", "Scale, max. [µs]: "));

    // The same settings must now be described in German, the scale labels included.
    form_->action("MILDt")->trigger();
    EXPECT_EQ(describe(diagram),
              "Diagramm | Kurven: Standardabweichung; Durchflussachse ±25 ml/s; "
              "Achse der Standardabweichung 0 bis 1000 ps; Messwerte im Bild: 640");
    EXPECT_EQ(describe(m0), "M0-Diagramm | Kurven: CH1 f, CH2 b, CH2 f; " +
                                m0Scale("Skala, min. [µs]: ", "Skala, max. [µs]: "));
}

} // namespace flow::ui
