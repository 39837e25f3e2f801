/*
 * Checks that the main window's pages lay their contents out whole in English and German. Edits
 * must show their longest values, header titles must fit their sections and check list items must
 * stay inside their view. The identification page must show its full record and briefing, and the
 * M0 diagram must fit with labels that do not overlap. LayoutTest starts a shown window in service
 * and manufacture mode, and Walk brings every visible tab and nested tab to the front before
 * visiting it. Cut measures an edit's text against the room its style leaves. Whole follows a
 * widget's rectangle up through its parents to the page control.
 */
#include "gui_fixture.h"
#include "main_form_support.h"

#include "core/format.h"
#include "core/numbers.h"
#include "parameters/parameter_controls.h"
#include "service/m0_table.h"
#include "ui/m0_diagram_widget.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace flow::ui {
namespace {

// Every page and tab as a user sees them at the window's first size, in both languages.
class LayoutTest : public MainFormTest {
protected:
    void StartIn(const char* language) {
        // MODE=SERVICE MANUFACTURE opens every page the mode can hide; the window is shown and
        // exposed so that sizes are real layout sizes.
        Start(std::string("[SETTINGS]\nLANGUAGE=") + language +
              "\nMESSAGEWINDOW=OFF\nMODE=SERVICE MANUFACTURE\n");
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Shows each tab of `tabs` in turn, and the tabs within it, and hands each page over.
    void Walk(QTabWidget* tabs, const std::function<void(QWidget*)>& visit) {
        for (int i = 0; i < tabs->count(); ++i) {
            // A tab that is not visible is skipped rather than made current.
            if (!tabs->isTabVisible(i)) {
                continue;
            }
            // The tab is made current and events are processed so that its page is laid out at its
            // shown size before `visit` measures it.
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            visit(tabs->widget(i));
            // findChildren searches all descendants, so deeper tab widgets are walked once per
            // enclosing level. The `typed` set and removeDuplicates in the test absorb those
            // repeats.
            for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>()) {
                Walk(inner, visit);
            }
        }
    }

    // The text an edit shows, or the reason it does not show it whole.
    static QString Cut(const QLineEdit* edit) {
        // The frame option is filled as the style expects, with a line width only when the edit
        // draws a frame, so SE_LineEditContents yields the edit's content rectangle.
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit)
                : 0;
        const QMargins margins = edit->textMargins();
        // The edit keeps 2 pixels free on either side of its text.
        const int room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() -
            margins.left() - margins.right() - 4;
        // Worked example: with a 100 px content rectangle and no text margins the room is 96, so a
        // text 97 px wide is reported as "needs 97 of 96".
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        // An empty string means the text fits; callers drop or skip empty results.
        if (needed <= room) {
            return {};
        }
        return QString("%1 \"%2\" needs %3 of %4")
            .arg(edit->objectName(), edit->text())
            .arg(needed)
            .arg(room);
    }

    void Type(QLineEdit* edit, const QString& text) {
        // Selecting all first makes the typed text replace the old one. Return commits it, and
        // processing events lets the field apply its bounds before the text is read back.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Parameter fields: beyond either bound the field holds the bound; just inside it a value
    // with all its digits. Each as the field then shows it.
    QStringList TypeLongestValues(QLineEdit* edit) {
        QStringList cut;
        // Each value is typed, and whatever the field then shows is read back as the bound. Then
        // 0.987654321 of that bound is typed with 9 significant digits, giving a value just inside
        // it with many digits. For example, a bound of 1000 gives 987.654321. If the shown text
        // does not parse, that second step is skipped.
        for (const char* beyond : {"1e15", "-1e15"}) {
            Type(edit, beyond);
            cut << Cut(edit);
            if (const auto bound = ParseReal(edit->text().toStdString(), kTypedReal)) {
                Type(edit, QString::fromStdString(Format("%.9g", *bound * 0.987654321)));
                cut << Cut(edit);
            }
        }
        // Only the reports of texts that did not fit remain.
        cut.removeAll(QString());
        return cut;
    }
};

TEST_F(LayoutTest, EveryFieldShowsItsLongestValueAndEveryCheckListItsItems) {
    for (const char* language : {"ENGLISH", "GERMAN"}) {
        SCOPED_TRACE(language);
        // Each language starts the window afresh.
        StartIn(language);
        QStringList cut;
        QSet<QLineEdit*> typed;
        Walk(pc1(), [&](QWidget* page) {
            for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                // Edits of combo boxes and spin boxes have no name of their own.
                if (!edit->isVisible() || edit->objectName().isEmpty()) {
                    continue;
                }
                // Only edits tied to a parameter control get the extreme values typed, and each
                // only once, however often repeated walks reach it.
                const ParameterControl* control =
                    FindParameterControl(edit->objectName().toStdString());
                if (control != nullptr && !typed.contains(edit)) {
                    typed.insert(edit);
                    for (const QString& c : TypeLongestValues(edit)) {
                        cut << page->objectName() + ": " + c;
                    }
                }
                // Every visible named edit is also checked with the text it shows now.
                if (const QString c = Cut(edit); !c.isEmpty()) {
                    cut << page->objectName() + ": " + c;
                }
            }
            // Titles in a header stand whole in their sections.
            for (QTableView* grid : page->findChildren<QTableView*>()) {
                const QHeaderView* header = grid->horizontalHeader();
                if (!grid->isVisible() || header->isHidden()) {
                    continue;
                }
                for (int c = 0; c < header->count(); ++c) {
                    // A section narrower than its size hint cuts its title.
                    if (header->sectionSize(c) < header->sectionSizeHint(c)) {
                        cut << QString("%1: %2 title \"%3\"")
                                   .arg(page->objectName(), grid->objectName(),
                                        grid->model()->headerData(c, Qt::Horizontal).toString());
                    }
                }
            }
            for (QListWidget* list : page->findChildren<QListWidget*>()) {
                // Only check lists are checked: a list is treated as one when its first item
                // carries a check state.
                if (!list->isVisible() || list->count() == 0 ||
                    !list->item(0)->data(Qt::CheckStateRole).isValid()) {
                    continue;
                }
                for (int row = 0; row < list->count(); ++row) {
                    const QRect item = list->visualItemRect(list->item(row));
                    // Each item's rectangle must lie inside the viewport; an item below or right
                    // of it is reported.
                    if (!list->viewport()->rect().contains(item)) {
                        cut << QString("%1: %2 item %3 \"%4\"")
                                   .arg(page->objectName(), list->objectName())
                                   .arg(row)
                                   .arg(list->item(row)->text());
                    }
                }
            }
        });
        // Repeated walks of nested tabs report the same cut more than once.
        cut.removeDuplicates();
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    }
}

// Whole on its page: no part of the widget lies outside what its parents show, up to the page
// control. A window on a screen smaller than the pages scrolls them; what counts is that the
// page lays the widget out whole at the page area's size.
bool Whole(const QWidget* widget) {
    // Worked example: a widget 100x20 at x = 950 in a parent 1000 wide is moved to 950..1050 and
    // clipped to 950..1000. That leaves 50x20, which is not its size, so it is not whole.
    const QWidget* pages = widget->window()->findChild<QWidget*>("PC1");
    QRect shown = widget->rect();
    // The climb stops at PC1, so the scroll area around the pages does not count, or at a widget
    // without a parent.
    for (const QWidget* w = widget; w != pages && w->parentWidget() != nullptr;
         w = w->parentWidget()) {
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    }
    return widget->isVisible() && shown.size() == widget->size();
}

TEST_F(LayoutTest, IdentificationPageShowsTheWholeRecordAndItsBriefing) {
    // The IMG folder is copied from the data directory into the home folder before StartIn starts
    // the window.
    std::filesystem::copy(std::filesystem::path(FLOW_DATA_DIR) / "IMG", home_ / "IMG");
    for (const char* language : {"ENGLISH", "GERMAN"}) {
        SCOPED_TRACE(language);
        StartIn(language);
        ASSERT_TRUE(form_->ShowPage("TSIdent").done());
        QApplication::processEvents();
        auto* grid = form_->findChild<QTableWidget*>("StGIdent");
        // With 18 rows, `last` is 17. CutCells checks rows 0 through `last` inclusive, so every
        // row and the titles are measured.
        EXPECT_EQ(grid->rowCount(), 18);
        EXPECT_TRUE(Whole(grid));
        EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
        const int last = grid->rowCount() - 1;
        // The bottom of the last row must lie within the viewport, not only the grid within the
        // page.
        EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last),
                  grid->viewport()->height())
            << "every row in view";
        EXPECT_TRUE(CutCells(*grid, last).isEmpty())
            << CutCells(*grid, last).join(", ").toStdString();

        // What was not read shows nothing; the type gave the identity.
        EXPECT_EQ(grid->item(6, 1)->text(), "") << "Hardware";
        EXPECT_EQ(grid->item(7, 2)->text(), "") << "SN";
        EXPECT_EQ(grid->item(1, 1)->text(), "19") << "Sensor ID of the type";

        auto* scratchPad = form_->findChild<QLineEdit*>("EId_ScratchPad");
        auto* label = form_->findChild<QLabel*>("LId_ScratchPad");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), scratchPad);
        EXPECT_TRUE(Whole(label) && Whole(scratchPad));
        EXPECT_EQ(label->text(), language == std::string("ENGLISH") ? "Scratch Pad" : "Notizfeld")
            << label->text().toStdString();
        EXPECT_TRUE(scratchPad->toolTip().contains("32")) << scratchPad->toolTip().toStdString();

        // The briefing's captions and texts stand apart and whole.
        auto* panel = form_->findChild<QWidget*>("PIdImg");
        EXPECT_TRUE(Whole(panel));
        // Caption and text labels come in pairs named by index; pairs with both texts empty are
        // skipped. The strict less-than leaves at least one pixel between a caption's natural
        // width and its text.
        for (int i = 0; i < kMemoPairs; ++i) {
            const auto* caption = panel->findChild<QLabel*>(QString("MIdL%1").arg(i));
            const auto* text = panel->findChild<QLabel*>(QString("MIdR%1").arg(i));
            if (caption->text().isEmpty() && text->text().isEmpty()) {
                continue;
            }
            EXPECT_LT(caption->x() + caption->sizeHint().width(), text->x())
                << caption->text().toStdString();
            EXPECT_LE(text->sizeHint().width(), text->width()) << text->text().toStdString();
            EXPECT_LE(text->geometry().right(), panel->width()) << text->text().toStdString();
        }

        // ALIdent reads the identity from the simulated sensor, so the cells are measured again
        // with the values read.
        form_->action("ALIdent")->trigger();
        EXPECT_FALSE(grid->item(7, 2)->text().isEmpty()) << "read from the sensor";
        EXPECT_TRUE(CutCells(*grid, last).isEmpty())
            << CutCells(*grid, last).join(", ").toStdString();
    }
}

TEST_F(LayoutTest, M0DiagramIsWholeAndItsLabelsStandApart) {
    // The first size and 1920x1080; each pass starts the window afresh.
    for (const char* size : {"first", "large"}) {
        SCOPED_TRACE(size);
        StartIn("ENGLISH");
        if (size == std::string("large")) {
            form_->resize(1920, 1080);
        }
        // The M0 diagram lies on an inner tab, which is brought to the front after its page.
        ASSERT_TRUE(form_->ShowPage("TSTest1").done());
        form_->findChild<QTabWidget*>("PCTest")->setCurrentWidget(
            form_->findChild<QWidget*>("TSM0Tab"));
        QApplication::processEvents();
        auto* diagram = form_->findChild<M0DiagramWidget*>("PBT1");
        EXPECT_TRUE(Whole(diagram)) << diagram->visibleRegion().boundingRect().width();
        EXPECT_TRUE(Whole(form_->findChild<QTableWidget*>("StGM0Tab")));
    }
    auto* diagram = form_->findChild<M0DiagramWidget*>("PBT1");
    // The diagram is drawn with an empty grid and series at the given scale and the widget's fixed
    // size. Each label's rectangle is built from its position, its text width and the font height
    // of the widget.
    const M0Diagram drawn = DrawDiagramT1(M0Grid{}, M0Scale{35000, 51000}, M0Series{},
                                          M0DiagramWidget::kWidth, M0DiagramWidget::kHeight);
    const QFontMetrics metrics(diagram->font());
    std::vector<std::pair<QString, QRect>> labels;
    for (const DiagramLabel& label : drawn.labels) {
        const QString text = QtText(label.text);
        labels.emplace_back(
            text, QRect(label.x, label.y, metrics.horizontalAdvance(text), metrics.height()));
    }
    // Every label must lie inside the widget, and every pair is checked once for overlap (i < j).
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(diagram->rect().contains(labels[i].second)) << labels[i].first.toStdString();
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(labels[i].second.intersects(labels[j].second))
                << labels[i].first.toStdString() << " / " << labels[j].first.toStdString();
        }
    }
}

} // namespace
} // namespace flow::ui
