/*
 * Benchmarks building the full sensor report and rendering it to PDF or to HTML under an
 * off-screen Qt GUI application. FullReport fills the sensor type, ident, parameters, M0 grid and
 * a flow curve once. Every iteration calls Source, which also draws the M0 diagram at 520 by 450,
 * so that drawing is timed together with BuildSensorReport and the renderer.
 */
#include "core/reporter.h"
#include "core/texts.h"
#include "offscreen_main.h"
#include "parameters/standard_values.h"
#include "report/report_builder.h"
#include "report/report_html.h"
#include "report/report_pdf.h"
#include "sensor/sensor_types.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>

// A full sensor report: every section filled, the parameters of a float type with long tables,
// the M0 table with its diagram and a monitor diagram of a few thousand points, made and drawn
// as the window's File menu does. The user waits for it, so it should take well under a second.

namespace flow {
namespace {

// Spaced 0.25 apart, 4000 points run in x from 0 to 999.75, inside the 1000-wide diagram.
constexpr int kDiagramPoints = 4000;

struct FullReport {
    FullReport() {
        types.CurrentType.TextTy = "KX04.01";
        types.CurrentType.TextV = "V2.50";
        // The same flag value makes up the block of the standard values below, so the parameters
        // and the reported block agree.
        types.CurrentType.Flag = 0x007E1FFF;
        types.ident.SerialNo = 12345;
        types.identRead = true;
        // Members are built before this body runs, so parameters already holds a copy of the
        // standard values and differs from them only in this field.
        parameters.F_FlowAvg = 0x21;
        M0Words ch1{};
        M0Words ch2{};
        for (std::size_t i = 0; i < ch1.size(); ++i) {
            // Both channels rise steadily, by 37 and by 29 per entry, so the M0 table and its
            // diagram get distinct, ordered values.
            ch1[i] = static_cast<std::uint16_t>(1000 + 37 * i);
            ch2[i] = static_cast<std::uint16_t>(1200 + 29 * i);
        }
        m0 = BuildM0Grid(ch1, ch2, {1000, 30});
        for (int i = 0; i < kDiagramPoints; ++i) {
            // The sine swings 150 around 200, which keeps y between 50 and 350, inside the
            // 400-high diagram.
            flow.append(QPointF(i * 0.25, 200 + 150 * std::sin(i / 80.0)));
        }
    }
    ReportSource Source() const {
        const BlockType block{static_cast<std::uint32_t>(types.CurrentType.Flag), 0xF000, 1024};
        ReportSource source{.made = "14.12.2026 10:00:00",
                            .operatorName = "Erika Mustermann",
                            .types = types,
                            .parameters = parameters,
                            .standard = standard,
                            .block = block,
                            .unit = kFlowUnits[1],
                            .zeroPoint = 12.5F,
                            .outputCalibration = std::array<TmpOutputCal, 2>{},
                            .calibrationTest = CalibrationTestGrid{},
                            .m0Table = m0,
                            .m0Diagram =
                                DrawDiagramT1(m0, M0Scale{}, {true, true, true, true}, 520, 450)};
        // The drawing callback captures this, so the source can only be used while the FullReport
        // lives; each benchmark keeps the fixture for its whole loop.
        source.diagrams.push_back({"Diagram", QSizeF(1000, 400), [this](QPainter& painter) {
                                       painter.fillRect(QRectF(0, 0, 1000, 400), Qt::black);
                                       painter.setPen(Qt::green);
                                       painter.drawPolyline(flow);
                                   }});
        return source;
    }

    Texts texts{Language::English};
    Reporter reporter{texts};
    SensorTypes types{texts, reporter, {}};
    ParameterRecord standard = BuiltInStandardValues(BlockType{0x007E1FFF, 0xF000, 1024});
    // Declared after standard, so it copies a record that has already been built; swapping these
    // two members would copy one that is not yet constructed.
    ParameterRecord parameters = standard;
    M0Grid m0 = EmptyM0Grid();
    QPolygonF flow;
};

void BM_FullReportPdf(benchmark::State& state) {
    const FullReport report;
    for (auto _ : state) {
        const QByteArray pdf = SensorReportPdf(BuildSensorReport(report.Source(), report.texts));
        benchmark::DoNotOptimize(pdf.data());
        // The counter is set in every iteration, so it reports the size of the last PDF.
        state.counters["bytes"] = static_cast<double>(pdf.size());
    }
}
BENCHMARK(BM_FullReportPdf)->Unit(benchmark::kMillisecond);

void BM_FullReportHtml(benchmark::State& state) {
    const FullReport report;
    for (auto _ : state) {
        const std::string html = SensorReportHtml(BuildSensorReport(report.Source(), report.texts));
        benchmark::DoNotOptimize(html.data());
    }
}
BENCHMARK(BM_FullReportHtml)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace flow

int main(int argc, char** argv) {
    return flow::bench::RunOffscreen<QGuiApplication>(argc, argv);
}
