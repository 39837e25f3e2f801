/*
 * Checks the main form's diagram at a window size other than its default, with the simulated
 * sensor on a steady 5000 ul/s profile. A measurement of at least five records is run and stopped,
 * and the vertex of record 3 is then located through DiagramTransform of the widget's current
 * size. The first test checks that a grown window gives its extra room to the diagram, which draws
 * the vertex and reports it at the scaled place. The second saves the diagram through
 * MISaveDiagram under scripted file names and compares the written PNG or SVG with what is shown.
 */
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "gui_fixture.h"
#include "main_form_support.h"
#include "ui/diagram_widget.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

namespace flow::ui {
namespace {

TEST_F(MainFormTest, ResizedWindowScalesTheDiagramAndItsReadout) {
    form_->SimulatedBus().sensor(0).SetFlowProfile(Steady(5000.0));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    auto* diagram = form_->findChild<DiagramWidget*>("PB");
    const QSize windowBefore = form_->size();
    const QSize diagramBefore = diagram->size();
    form_->action("ALStart")->trigger();
    // Waits for five records so that record 3 is surely drawn before the run is stopped.
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();

    form_->resize(1600, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(form_->size(), QSize(1600, 1000), 10000);
    // All the room the window gained goes to the diagram.
    QTRY_COMPARE_WITH_TIMEOUT(diagram->size() - diagramBefore, form_->size() - windowBefore, 10000);
    // The transform maps the diagram's base coordinates onto the widget; a scale above 1.5 proves
    // that the picture grew along with the widget.
    const QTransform scaled = DiagramTransform(diagram->size());
    ASSERT_GT(scaled.m11(), 1.5);

    // Record 3 lies on the steady 5 ml/s, at 64 of the 128 pixels of the 10 ml/s full scale.
    const QPointF vertex = scaled.map(QPointF(50 + 3, 193 - 64));
    const QImage shown = diagram->grab().toImage();
    EXPECT_EQ(shown.pixelColor(static_cast<int>(vertex.x()), static_cast<int>(vertex.y())),
              QColor(0x00, 0xFF, 0x00));
    // A move over the vertex with no button held makes the form write that record's time, flow and
    // deviation to LMouse.
    QMouseEvent move(QEvent::MouseMove, vertex, diagram->mapToGlobal(vertex), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(diagram, &move);
    EXPECT_EQ(form_->findChild<QLabel*>("LMouse")->text(),
              "T = 0.06 s / Flow = 5  ml/s | StDev [ps] = 500");
}

TEST_F(MainFormTest, SavesTheDiagramAsShownAsPngOrSvgByTheChosenExtension) {
    form_->SimulatedBus().sensor(0).SetFlowProfile(Steady(5000.0));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->resize(1200, 800);
    auto* diagram = form_->findChild<DiagramWidget*>("PB");
    // Waits until the layout has widened the diagram, so the saved pictures are compared at the
    // larger size.
    QTRY_VERIFY_WITH_TIMEOUT(diagram->width() > 1100, 10000);
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    // Record 3 on the steady 5 ml/s.
    const QPointF vertex = DiagramTransform(diagram->size()).map(QPointF(50 + 3, 193 - 64));
    const auto* status = form_->findChild<QLabel*>("SBarPanel1");

    // Each case pairs the name given to the dialog with the file expected on disk and its format:
    // a missing or foreign extension gets .png appended, and an upper-case PNG is kept.
    struct Case {
        const char* chosen;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"diagram", "diagram.png", "png"}, // the dialog's default extension
        {"picture.PNG", "picture.PNG", "png"},
        {"picture.jpg", "picture.jpg.png", "png"},
        {"drawing.svg", "drawing.svg", "svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        files_.Script(home_ / c.chosen);
        form_->action("MISaveDiagram")->trigger();
        EXPECT_EQ(files_.dialogs().back().defaultExt, "png");
        const QString written = QString::fromStdString((home_ / c.written).string());
        EXPECT_EQ(status->text(), "Diagram picture: saved in " + written);
        // A PNG must have the widget's size and show flow 1 at the vertex's scaled place.
        if (std::string_view(c.format) == "png") {
            EXPECT_EQ(QImageReader(written).format(), "png");
            const QImage picture(written);
            EXPECT_EQ(picture.size(), diagram->size());
            EXPECT_EQ(
                picture.pixelColor(static_cast<int>(vertex.x()), static_cast<int>(vertex.y())),
                QColor(0x00, 0xFF, 0x00));
            continue;
        }
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The points of the polylines stroked in the colour of flow 1, which a group sets.
        QXmlStreamReader xml(bytes);
        QStringList elements;
        QStringList strokes{""};
        QStringList curves;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                elements << xml.name().toString();
                const auto stroke = xml.attributes().value("stroke");
                strokes << (stroke.isEmpty() ? strokes.back() : stroke.toString());
                if (xml.name() == QLatin1String("polyline") && strokes.back() == "#00ff00") {
                    curves << xml.attributes().value("points").toString();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                strokes.removeLast();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        ASSERT_FALSE(elements.isEmpty());
        EXPECT_EQ(elements[0], "svg");
        ASSERT_EQ(curves.size(), 1);
        // The polyline holds the vertex in unscaled coordinates, 53,129, while the view box has
        // the widget's full size.
        EXPECT_TRUE(curves[0].contains("53,129 ")) << curves[0].toStdString();
        QSvgRenderer renderer(bytes);
        EXPECT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), diagram->size()));
    }

    // The path lies inside a folder that does not exist, so the save must fail and leave no file
    // behind.
    const std::filesystem::path unwritable = home_ / "no such folder" / "diagram.png";
    files_.Script(unwritable);
    form_->action("MISaveDiagram")->trigger();
    EXPECT_TRUE(status->text().startsWith(
        QString::fromStdString("Diagram picture: cannot be written: " + unwritable.string())))
        << status->text().toStdString();
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

} // namespace
} // namespace flow::ui
