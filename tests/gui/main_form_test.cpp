/*
 * Exercises the main window as a whole: shortcuts, caption and language, the type menu, page
 * switching, the message window, size and placement, keyboard access to menus and tab order,
 * access modes, help documents and shutdown. The tests drive the window through its named actions
 * and child widgets found by object name. They read the results from captions, checked states, the
 * page of PC1 in front and the message memo. Several restart the window with another MONITOR.INI
 * through Start. Tests that rely on focus or key events show and activate the window first.
 */
#include "gui_fixture.h"
#include "ui/actions_and_pages.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace flow::ui {
namespace {

TEST_F(MainFormTest, CommandsCarryTheirShortcuts) {
    const std::pair<const char*, const char*> shortcuts[] = {
        {"ALStart", "F3"},
        {"ALStop", "Esc"},
        {"ALResetUSB", "F4"},
        {"ALResetSensor", "Alt+R"},
        {"ALClear", "Alt+Del"},
        {"ALShowMonitor", "F8"},
        {"ALEnd", "F10"},
        {"ALReadParameter", "Ctrl+R"},
        {"ALWriteParameter", "Ctrl+W"},
        {"ALVerifyParameter", "Ctrl+E"},
        {"ALResetVol", "Alt+V"},
        {"ALIdent", "Alt+I"},
        {"ALDownload", "Alt+D"},
        {"ALSetZero", "Alt+Z"},
        {"ALSetZeroAbs", "Alt+A"},
        {"ALPowerOn", "Alt+Q"},
        {"MIBoot", "Alt+B"},
        {"MITest", "Alt+C"},
        {"MIHelpDoc", "F1"},
    };
    // ASSERT stops the test at the first command that is missing; each shortcut is compared with
    // the sequence parsed from its text.
    for (const auto& [name, keys] : shortcuts) {
        auto* command = form_->findChild<QAction*>(name);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->shortcut(), QKeySequence(keys)) << name;
    }
}

TEST_F(MainFormTest, CaptionNamesTheSelectedSensorType) {
    // The caption must go on past the fixed prefix to name the type.
    EXPECT_TRUE(form_->windowTitle().startsWith("Monitor for Flow Sensor Type "))
        << form_->windowTitle().toStdString();
    EXPECT_GT(form_->windowTitle().size(), QString("Monitor for Flow Sensor Type ").size());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Monitor") << "the application title";
    // The stale name proves that switching the language sets the application title again.
    QGuiApplication::setApplicationDisplayName("stale");
    form_->action("MILDt")->trigger();
    EXPECT_TRUE(form_->windowTitle().startsWith(QString::fromUtf8("Monitor für Flow-Sensor Typ ")));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Monitor") << "renewed with the language";
}

TEST_F(MainFormTest, VersionMenuSelectsAnotherType) {
    QMenu* versions = form_->findChild<QMenu*>("MIVersion");
    EXPECT_TRUE(versions->menuAction()->isVisible());
    // Every selectable entry, as "submenu/caption", checked ones marked.
    std::function<void(QMenu*, QString, std::map<QString, QAction*>&)> walk =
        [&walk](QMenu* menu, QString path, std::map<QString, QAction*>& entries) {
            // A std::function lets the lambda call itself for submenus. Only checkable leaf
            // entries count, keyed "submenu/caption".
            for (QAction* item : menu->actions()) {
                if (item->menu() != nullptr) {
                    walk(item->menu(), path + item->text() + "/", entries);
                } else if (item->isCheckable()) {
                    entries[path + item->text()] = item;
                }
            }
        };
    auto entries = [&] {
        std::map<QString, QAction*> found;
        walk(versions, "", found);
        return found;
    };
    auto checked = [&] {
        QStringList names;
        for (const auto& [name, item] : entries()) {
            if (item->isChecked()) {
                names << name;
            }
        }
        return names;
    };
    const QStringList before = checked();
    // Exactly one type is checked at start.
    ASSERT_EQ(before.size(), 1);
    const auto all = entries();
    // The map is ordered by path, so this takes the first entry whose path contains "PN.51".
    // Triggering it must leave only that entry checked and put it in the caption.
    const auto other = std::find_if(
        all.begin(), all.end(), [](const auto& entry) { return entry.first.contains("PN.51"); });
    ASSERT_NE(other, all.end());
    const QString chosen = other->first;
    const QString title = form_->windowTitle();
    other->second->trigger();
    EXPECT_EQ(checked(), QStringList{chosen});
    EXPECT_NE(form_->windowTitle(), title);
    EXPECT_TRUE(form_->windowTitle().contains("PN.51")) << form_->windowTitle().toStdString();
}

TEST_F(MainFormTest, F8TogglesBetweenMonitorAndTable) {
    QAction* f8 = form_->action("ALShowMonitor");
    EXPECT_EQ(currentPage(), "TSMonitor");
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSTable");
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSMonitor");
    // From a page other than the monitor or table, F8 goes to the monitor.
    pc1()->setCurrentWidget(form_->findChild<QWidget*>("TSIdent"));
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSMonitor");
}

TEST_F(MainFormTest, SwitchingTheLanguageAndBackRestoresEveryCaption) {
    // Every caption, hint and item list of the window, except the status lines.
    auto captions = [this] {
        QStringList texts;
        for (QAction* a : form_->findChildren<QAction*>()) {
            texts << a->objectName() + "=" + a->text() + "|" + a->toolTip();
        }
        for (QTabWidget* tabs : form_->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        }
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("SBar") || w->objectName() == "MemoStatus") {
                continue;
            }
            QString text = w->objectName() + ":" + w->toolTip();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                text += "|" + button->text();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                text += "|" + label->text();
            } else if (auto* box = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < box->count(); ++i) {
                    text += "|" + box->itemText(i);
                }
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
                text += "|" + memo->toPlainText();
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                text += "|" + group->title();
            } else if (auto* list = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i) {
                    text += "|" + list->item(i)->text();
                }
            } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                for (int c = 0; c < grid->columnCount() && grid->rowCount() > 0; ++c) {
                    text += "|" + (grid->item(0, c) ? grid->item(0, c)->text() : QString());
                }
                for (int i = 0; i < grid->rowCount(); ++i) {
                    text += "|" + (grid->item(i, 0) ? grid->item(i, 0)->text() : QString());
                }
            }
            texts << text;
        }
        return texts;
    };
    EXPECT_EQ(form_->action("ALClear")->text(), "CLEAR");
    const QStringList english = captions();
    EXPECT_TRUE(english.contains(
        "CBMeasTime:Measuring Interval|10 ms|20 ms|50 ms|100 ms|200 ms|500 ms|1 s|2 s|5 s|10 "
        "s|20 s|1 min"))
        << english.filter("CBMeasTime").join("\n").toStdString();
    form_->action("MILDt")->trigger();
    EXPECT_EQ(form_->action("ALClear")->text(), QString::fromUtf8("LÖSCHEN"));
    const QStringList german = captions();
    // These controls must have captions in both languages that differ.
    EXPECT_NE(german.filter("CBSerialModeDialog"), english.filter("CBSerialModeDialog"));
    EXPECT_NE(german.filter("MemoHelp"), english.filter("MemoHelp"));
    for (const char* name : {"GBFlowCal", "CLBG_Config0", "StF_linTabPos", "LF_CreepFlow"}) {
        EXPECT_NE(german.filter(name), english.filter(name)) << name;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen")
        << "Qt's own buttons follow the language";
    // Triggering MIBanner leaves English checked again, and Qt's own texts switch back with it.
    form_->action("MIBanner")->trigger();
    EXPECT_TRUE(form_->action("MILEn")->isChecked());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    const QStringList back = captions();
    EXPECT_EQ(back.size(), english.size());
    // Comparing up to the shorter length still shows which captions differ when the sizes do not
    // match.
    for (qsizetype i = 0; i < std::min(back.size(), english.size()); ++i) {
        EXPECT_EQ(back[i], english[i]);
    }
}

TEST_F(MainFormTest, MessageWindowShowsResultLinesAndFollowsItsMenuEntry) {
    auto* window = form_->findChild<QWidget*>("TStateForm");
    ASSERT_NE(window, nullptr);
    // kEnglishConfig has MESSAGEWINDOW=ON, so the message window starts open and its menu item
    // checked.
    EXPECT_TRUE(form_->action("MIOptMessageWindow")->isChecked());
    auto* memo = window->findChild<QPlainTextEdit*>("MemoStatus");
    EXPECT_TRUE(memo->toPlainText().contains("Read Configuration from File: MONITOR.INI"));
    // From the first line on the messages speak the language MONITOR.INI chose.
    EXPECT_TRUE(memo->toPlainText().startsWith("Read Configuration from File: MONITOR.INI\n"))
        << memo->toPlainText().toStdString();
    EXPECT_TRUE(memo->toPlainText().contains("Sensor: Power on"))
        << memo->toPlainText().toStdString();
    EXPECT_TRUE(memo->toPlainText().contains("Read Configuration from File: HWIDENT.INI"))
        << memo->toPlainText().toStdString();
    // No German word may reach the memo before the language was read.
    EXPECT_FALSE(memo->toPlainText().contains("Versorgung")) << memo->toPlainText().toStdString();
    window->hide();
    // Hiding the window by other means unchecks the menu item as well.
    EXPECT_FALSE(form_->action("MIOptMessageWindow")->isChecked());
}

TEST_F(MainFormTest, WindowOpensInsideTheScreensFreeAreaAndThePagesScroll) {
    const QRect available = form_->screen()->availableGeometry();
    auto* scroll = form_->findChild<QScrollArea*>("PC1Scroll");
    ASSERT_NE(scroll, nullptr);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // No size keeps the first one. 1015x585 is the pages' least size, and 400x300 is smaller than
    // it, so the pages must scroll.
    const std::optional<QSize> sizes[] = {std::nullopt, QSize(1920, 1080), QSize(1015, 585),
                                          QSize(400, 300)};
    for (const std::optional<QSize>& size : sizes) {
        const QString what = size ? QString("--size %1x%2").arg(size->width()).arg(size->height())
                                  : QString("first size");
        if (size) {
            form_->OpenAt(*size);
        }
        QApplication::processEvents();
        // The whole frame, not only the client area, must lie in the screen's free area.
        EXPECT_TRUE(available.contains(form_->frameGeometry()))
            << what.toStdString() << ": window " << form_->frameGeometry().width() << "x"
            << form_->frameGeometry().height() << " on " << available.width() << "x"
            << available.height();
        QStatusBar* bar = form_->statusBar();
        EXPECT_TRUE(bar->isVisible()) << what.toStdString();
        // The bottom of the status bar, mapped into the window, must not lie below the window's
        // height.
        EXPECT_LE(bar->mapTo(form_.get(), QPoint(0, bar->height())).y(), form_->height())
            << what.toStdString() << ": the status bar is in reach";
        // The pages keep their least size and scroll within the smaller window.
        EXPECT_GE(pc1()->width(), 1015) << what.toStdString();
        EXPECT_GE(pc1()->height(), 585) << what.toStdString();
        // Only a viewport narrower than the pages requires a horizontal scroll range.
        if (scroll->viewport()->width() < pc1()->width()) {
            EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << what.toStdString();
        }
    }
}

TEST_F(MainFormTest, MessageWindowOpensOnTheScreenAndKeepsItsPlace) {
    auto* window = form_->findChild<QWidget*>("TStateForm");
    const QRect available = form_->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " in "
        << available.width() << "x" << available.height() << " main " << form_->frameGeometry().y()
        << "+" << form_->frameGeometry().height();
    EXPECT_LT(window->minimumSize().width(), window->maximumSize().width()) << "resizable";
    EXPECT_LT(window->minimumSize().height(), window->maximumSize().height()) << "resizable";
    // Place and size are set, then the window is hidden before the restart.
    window->move(30, 40);
    window->resize(500, 300);
    window->hide();

    // Start rewrites MONITOR.INI with MESSAGEWINDOW=ON, so the window shows again; its place and
    // size must carry over the restart.
    Start(kEnglishConfig);
    window = form_->findChild<QWidget*>("TStateForm");
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(window->size(), QSize(500, 300));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainFormTest, MenusOpenWithAltAndALetterInBothLanguages) {
    // The menus of the menu bar and the text id of each one's caption.
    const std::pair<const char*, int> menus[] = {{"MIFile", 50},  {"MIMeas", 56},
                                                 {"MIView", 62},  {"MIInterface", 65},
                                                 {"MIExtra", 68}, {"MIHelp", 108}};
    // Alt+letter reaches the menu bar only in an active window.
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // Each language in turn: the letter after '&' is taken in upper case. For example, "&File" is
    // compared as "File" with its caption text, and Alt+F must open that menu within 1 s.
    for (const auto& [language, lang] : {std::pair{ActionName("MILEn"), Language::English},
                                         std::pair{ActionName("MILDt"), Language::German}}) {
        form_->action(language)->trigger();
        const Texts texts(lang);
        QString letters;
        for (const auto& [name, captionId] : menus) {
            auto* menu = form_->findChild<QMenu*>(name);
            const QString title = menu->menuAction()->text();
            const qsizetype mark = title.indexOf('&');
            ASSERT_GE(mark, 0) << name << " " << title.toStdString();
            EXPECT_EQ(QString(title).remove(mark, 1), QtText(texts.LangText(captionId)))
                << "the caption itself stays as it is";
            const QChar letter = title[mark + 1].toUpper();
            // Within one language no two menus may share a letter.
            EXPECT_FALSE(letters.contains(letter)) << title.toStdString();
            letters += letter;
            QTest::keyClick(form_.get(), letter.toLatin1(), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([menu = menu] { return menu->isVisible(); }, 1000))
                << language.text() << " Alt+" << QString(letter).toStdString() << " opens "
                << title.toStdString();
            // The menu is closed so that the next Alt+letter goes to the menu bar again.
            menu->hide();
        }
        // These are the letters of the Alt shortcuts in CommandsCarryTheirShortcuts; a menu using
        // one would compete with a command.
        for (const char* taken : {"R", "I", "Z", "A", "V", "Q", "D", "B", "C"}) {
            EXPECT_FALSE(letters.contains(taken)) << "Alt+" << taken << " belongs to a command";
        }
    }
}

// Whether a field shows a value that cannot be changed there.
bool IsReadOnlyField(const QWidget* w) {
    // Line edits, spin boxes and both kinds of text edit can be read-only; every other widget
    // counts as editable.
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->isReadOnly();
    }
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w)) {
        return box->isReadOnly();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
        return memo->isReadOnly();
    }
    if (const auto* memo = qobject_cast<const QTextEdit*>(w)) {
        return memo->isReadOnly();
    }
    return false;
}

// Whether `b` stands after `a` in reading order, both in one container: in a later row, or to
// the right in the same row.
bool ReadsAfter(const QRect& a, const QRect& b) {
    // Worked example: a at top 10 and height 20, b at top 18 and height 24, gives half 10. Since
    // 18 < 20 and 10 < 28 they share a row, and b must lie to the right. With b at top 30 it lies
    // in a later row, and 30 > 10 holds. A b on an earlier row always yields false.
    const int half = std::max(1, std::min(a.height(), b.height()) / 2);
    const bool sameRow = b.top() < a.top() + half && a.top() < b.top() + half;
    return sameRow ? b.left() > a.left() : b.top() > a.top();
}

TEST_F(MainFormTest, TabFollowsReadingOrderOnEveryPageAndSkipsReadOnlyFields) {
    // SERVICE MANUFACTURE opens every page the mode can hide; the message window is not asked for
    // here.
    Start("[SETTINGS]\nLANGUAGE=ENGLISH\nMODE=SERVICE MANUFACTURE\n");
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    int readOnlyFields = 0;
    for (const PageSpec& spec : kPages) {
        const QString name = QString::fromLatin1(spec.name.data(), spec.name.size());
        // The sensor type hides one of the output pages.
        if (!form_->MayShowPage(spec.name).done()) {
            // Pages the window refuses to show are skipped.
            continue;
        }
        ASSERT_TRUE(form_->ShowPage(spec.name).done()) << spec.name;
        QApplication::processEvents();
        auto* page = form_->findChild<QWidget*>(name);
        // The controls of the page in the order the Tab key visits them.
        std::vector<QWidget*> stops;
        // One lap of the focus chain, from the window back to it, collects the page's tab stops in
        // order. Widgets with a focus proxy are left out because their proxy takes the focus.
        QWidget* w = form_.get();
        do {
            w = w->nextInFocusChain();
            if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr) {
                stops.push_back(w);
            }
        } while (w != form_.get());
        for (QWidget* field : page->findChildren<QWidget*>()) {
            // Read-only fields are counted over all pages, and none may be a tab stop.
            if (field->isVisible() && IsReadOnlyField(field)) {
                ++readOnlyFields;
                EXPECT_EQ(std::count(stops.begin(), stops.end(), field), 0)
                    << name.toStdString() << ": read-only " << field->objectName().toStdString();
            }
        }
        for (std::size_t i = 1; i < stops.size(); ++i) {
            QWidget* a = stops[i - 1];
            QWidget* b = stops[i];
            // Only neighbours with the same parent are compared, since geometry() is in the
            // parent's coordinates.
            if (a->parentWidget() == b->parentWidget()) {
                EXPECT_TRUE(ReadsAfter(a->geometry(), b->geometry()))
                    << name.toStdString() << ": Tab goes from " << a->objectName().toStdString()
                    << " to " << b->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(readOnlyFields, 0) << "the value fields of the monitor page at least";
}

TEST_F(MainFormTest, ClosingStopsTheMeasurementFirst) {
    form_->show();
    // ALStart runs the measurement on Timer2; ALEnd must stop it before the window hides.
    form_->action("ALStart")->trigger();
    auto* timer = form_->findChild<QTimer*>("Timer2");
    EXPECT_TRUE(timer->isActive());
    form_->action("ALEnd")->trigger();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(MainFormTest, StartsInGermanOnTheMonitorPageInMillilitresPerSecond) {
    // An empty SETTINGS section gives the defaults: German, the monitor page, ml/s, a maximum flow
    // of 10 and no message window.
    Start("[SETTINGS]\n");
    EXPECT_EQ(currentPage(), "TSMonitor");
    EXPECT_EQ(form_->action("ALClear")->text(), QString::fromUtf8("LÖSCHEN"));
    EXPECT_TRUE(form_->action("MILDt")->isChecked());
    EXPECT_TRUE(form_->action("MIFU_mls")->isChecked());
    EXPECT_EQ(form_->findChild<QLineEdit*>("EMaxFlow")->text(), "10");
    EXPECT_FALSE(form_->findChild<QWidget*>("TStateForm")->isVisible());
}

TEST_F(MainFormTest, PasswordDialogSwitchesTheAccessMode) {
    auto* dialog = form_->findChild<QWidget*>("TPWForm");
    ASSERT_NE(dialog, nullptr);
    auto* password = dialog->findChild<QLineEdit*>("EPassword");
    auto* label = dialog->findChild<QLabel*>("LPW1");
    QTabWidget* pc2 = form_->findChild<QTabWidget*>("PC2");
    auto* special = form_->findChild<QWidget*>("TTSpecial");
    auto enter = [&](const char* code) {
        // The placeholder "*****" is expected only when this trigger opens the dialog; if it is
        // already open, it keeps the field as it is.
        const bool opens = dialog->isHidden();
        form_->action("MIChangeMode")->trigger();
        if (opens) {
            EXPECT_EQ(password->text(), "*****");
        }
        password->setText(code);
        QTest::keyClick(password, Qt::Key_Return);
    };
    EXPECT_FALSE(pc2->isTabVisible(pc2->indexOf(special)));

    // The leading space makes the code not match: the field is cleared and the dialog stays open.
    enter(" 7306");
    EXPECT_EQ(label->text(), "Sorry, Password does not fit, try it again!");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    enter("7306");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(pc2->isTabVisible(pc2->indexOf(special)));
    EXPECT_FALSE(form_->action("MITest")->isVisible());

    // Another code while the special tab is open hides the tab again.
    enter("4182");
    EXPECT_FALSE(pc2->isTabVisible(pc2->indexOf(special)));
}

TEST_F(MainFormTest, PagesHiddenInTheAccessModeCannotBeOpenedByName) {
    // A float type: TSOut1 is hidden by the type, whatever the mode.
    const std::string floatType =
        "[DEVICE]\nIDENTCODE=19\nTYPE=0\nSUBTYPE=0\nFIRMWARE=250\nMODEL=0\n";
    struct Case {
        const char* mode;
        const char* page;
        const char* opened; // the page of PC1 in front afterwards
        const char* said;   // the end of the message window's last line; "" when it opens
    };
    const Case cases[] = {
        {"", "TTSpecial", "TSMonitor",
         "TTSpecial: this page is only open in the mode Service or Manufacturer"},
        {"", "TSCal", "TSMonitor",
         "TSCal: this page is only open in the mode Service or Manufacturer"},
        {"", "TSBoot", "TSMonitor", "TSBoot: this page is only open in the mode Manufacturer"},
        {"", "TSTest1", "TSMonitor", "TSTest1: this page is only open in the mode Manufacturer"},
        {"", "TSTestCal", "TSMonitor",
         "TSTestCal: this page is only open in the mode Manufacturer"},
        {"", "TSOut1", "TSMonitor",
         "TSOut1: this page does not belong to the selected sensor type"},
        {"", "TTFlow", "TSSet", ""},
        {"MODE=SERVICE\n", "TSCal", "TSSet", ""},
        {"MODE=SERVICE\n", "TSUSBConv", "TSMonitor",
         "TSUSBConv: this page is only open in the mode Manufacturer"},
        {"MODE=MANUFACTURE\n", "TSUSBConv", "TSTest1", ""},
        {"MODE=MANUFACTURE\n", "TSBoot", "TSBoot", ""},
    };
    for (const Case& c : cases) {
        Start(std::string(kEnglishConfig) + c.mode + floatType);
        // Starting from TSIdent shows where each call leaves the window: a refusal brings
        // TSMonitor to the front, and an opened inner tab brings its page of PC1.
        pc1()->setCurrentWidget(form_->findChild<QWidget*>("TSIdent"));
        // An empty `said` marks a page that opens.
        const bool hidden = *c.said != '\0';
        EXPECT_EQ(form_->ShowPage(c.page).done(), !hidden) << c.mode << c.page;
        EXPECT_EQ(currentPage(), c.opened) << c.mode << c.page;
        EXPECT_EQ(form_->MayShowPage(c.page).reason(), c.said) << c.mode << c.page;
        const QString memo = form_->findChild<QPlainTextEdit*>("MemoStatus")->toPlainText();
        // The memo names the page only when it was refused. For opened pages the empty `said`
        // makes the endsWith check below pass on its own.
        EXPECT_EQ(memo.contains(QString::fromUtf8(c.page) + ": "), hidden) << c.mode << c.page;
        EXPECT_TRUE(memo.endsWith(QString::fromUtf8(c.said))) << c.mode << c.page;
    }
    // An unknown name is refused with a reason of its own.
    EXPECT_EQ(form_->ShowPage("TSNowhere").reason(), "no page named TSNowhere");
}

TEST_F(MainFormTest, ShortcutsDoNotOpenPagesHiddenInTheAccessMode) {
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    int downloads = 0;
    QObject::connect(form_->action("ALDownload"), &QAction::triggered,
                     [&downloads] { ++downloads; });
    // kEnglishConfig sets no MODE, so the pages these shortcuts lead to stay hidden and the
    // monitor stays in front.
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_B, Qt::Key_C}) {
        QTest::keyClick(form_.get(), key, Qt::AltModifier);
        EXPECT_EQ(currentPage(), "TSMonitor") << key;
    }
    EXPECT_EQ(downloads, 0) << "Alt+D starts no download from the hidden boot page";
}

TEST_F(MainFormTest, KeysDuringAnExchangeWaitForItsEnd) {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EventLoopWaiter waiter;
    auto* f8 = form_->action("ALShowMonitor");
    int presses = 0;
    QObject::connect(f8, &QAction::triggered, [&presses] { ++presses; });
    // The key is posted to arrive while the waiter runs the event loop for its exchange.
    QTimer::singleShot(0, [this] { QTest::keyClick(form_.get(), Qt::Key_F8); });
    waiter.Wait(50);
    EXPECT_EQ(presses, 0) << "F8 while waiting for the sensor";
    EXPECT_FALSE(waiter.exchanging());
    // The key held during the exchange acts exactly once after it ends; a key after that acts at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&presses] { return presses == 1; }, 1000))
        << "F8 acts once the wait is over";
    QTest::keyClick(form_.get(), Qt::Key_F8);
    EXPECT_EQ(presses, 2);
}

// Catches the documents the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Registered below with setUrlHandler by the slot name "open", which only a slot known to the
    // meta-object system can answer.
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

TEST_F(MainFormTest, F1OpensTheHelpOverviewOfTheLanguage) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    form_->action("MIHelpDoc")->trigger();
    // Without Doc files nothing is handed to the desktop.
    EXPECT_TRUE(catcher.urls.isEmpty()) << "a missing document shows nothing";

    std::filesystem::create_directories(home_ / "Doc");
    std::ofstream(home_ / "Doc" / "HelpOverviewE.htm") << "<html></html>";
    std::ofstream(home_ / "Doc" / "HelpOverviewD.htm") << "<html></html>";
    // English first, then German, so exactly two documents are opened, one per language.
    form_->action("MIHelpDoc")->trigger();
    form_->action("MILDt")->trigger();
    form_->action("MIHelpDoc")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith("Doc/HelpOverviewE.htm"));
    EXPECT_TRUE(catcher.urls[1].toLocalFile().endsWith("Doc/HelpOverviewD.htm"));
}

TEST_F(MainFormTest, F1WithoutABrowserShowsTheHelpInAWindowOfItsOwn) {
    std::vector<std::filesystem::path> asked;
    Start(kEnglishConfig, true, {}, [&asked](StartOptions& options) {
        // Returning false acts as a desktop with no viewer, so the window falls back to its own
        // HelpWindow.
        options.openDocument = [&asked](const std::filesystem::path& document) {
            asked.push_back(document);
            return false;
        };
    });
    form_->action("MIHelpDoc")->trigger();
    // A missing file is never handed to the viewer; the second status panel names it instead.
    EXPECT_TRUE(asked.empty()) << "nothing to open";
    EXPECT_EQ(form_->findChild<QTextBrowser*>("HelpWindow"), nullptr);
    EXPECT_NE(form_->findChild<QLabel*>("SBarPanel1")->text().indexOf("HelpOverviewE.htm"), -1)
        << "says which file is missing: "
        << form_->findChild<QLabel*>("SBarPanel1")->text().toStdString();

    std::filesystem::create_directories(home_ / "Doc");
    std::ofstream(home_ / "Doc" / "HelpOverviewE.htm")
        << "<html><head><title>Overview</title></head><body>English help</body></html>";
    std::ofstream(home_ / "Doc" / "HelpOverviewD.htm")
        << "<html><head><title>Überblick</title></head><body>Deutsche Hilfe</body></html>";
    const std::pair<ActionName, const char*> languages[] = {
        {ActionName("MILEn"), "English help"}, {ActionName("MILDt"), "Deutsche Hilfe"}};
    for (const auto& [language, text] : languages) {
        form_->action(language)->trigger();
        form_->action("MIHelpDoc")->trigger();
        auto* window = form_->findChild<QTextBrowser*>("HelpWindow");
        ASSERT_NE(window, nullptr) << language.text();
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible()) << language.text();
        EXPECT_TRUE(window->toPlainText().contains(text)) << window->toPlainText().toStdString();
    }
    // Each of the two help requests tried the viewer once before opening the window.
    EXPECT_EQ(asked.size(), 2u) << "the system's viewer was tried first";
}

// Closing the window hides it, and the field being edited ends its edit then: that last edit
// must find the store, settings and reporter it uses still there. (The sanitizer build reports
// a use after free where it does not.)
TEST_F(MainFormTest, AFieldsLastEditAsTheWindowGoesFindsTheStateItUses) {
    // Focus goes only to the active window, so the edit can take it.
    form_->show();
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    auto* maxFlow = form_->findChild<QLineEdit*>("EMaxFlow");
    ASSERT_NE(maxFlow, nullptr);
    maxFlow->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return maxFlow->hasFocus(); }));
    maxFlow->selectAll();
    QTest::keyClicks(maxFlow, "123");
    // The window is destroyed while the edit still holds the uncommitted "123", so its last edit
    // runs as the window goes.
    form_.reset();
}

} // namespace
} // namespace flow::ui

#include "main_form_test.moc"
