/*
 * Assembles the sensor report from a ReportSource into an ordered list of sections: title,
 * identity and parameters, then calibration, the M0 table and the caller's diagrams when they have
 * content. Parameters are walked page by page and group box by group box. Each control gets its
 * caption, unit, current value and standard value, the latter normalised as the pages would show
 * it, and is flagged where the two differ. The linearisation tables follow their group box. The
 * serial number, or a "not read" text, goes into both the page frame and the title section.
 */
#include "report/report_builder.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/program_version.h"
#include "core/service_text_ids.h"
#include "parameters/lin_tables.h"
#include "parameters/parameter_controls.h"
#include "parameters/parameter_state.h"
#include "report/m0_picture.h"
#include "sensor/ident_view.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace flow {

namespace {

// The ident record holds this serial number until a sensor's record was read.
constexpr std::int32_t kNoSerialNumber = -1;

std::vector<std::string> Items(const Texts& texts, int id) {
    return SplitItems(texts.LangText(id));
}

// A page's label "Temp. Coeff. [ppm/K]" or "Flow ml/s" parts into the name and its unit: a unit in
// brackets at the end, or the text the flow and volume fields append.
std::pair<std::string, std::string> CaptionAndUnit(const ParameterControl& control,
                                                   const Texts& texts, const FlowUnit& unit) {
    std::string caption = ControlCaption(control, texts, unit);
    const std::string plain = texts.LangText(control.place.caption);
    // First case: the caption is the plain text plus an appended part, and that part, stripped of
    // spaces and brackets at both ends, is the unit. Plain "Flow" with caption "Flow ml/s" gives
    // {"Flow", "ml/s"}.
    if (caption.size() > plain.size() && caption.starts_with(plain)) {
        std::string appended = caption.substr(plain.size());
        appended.erase(0, appended.find_first_not_of(" ["));
        appended.erase(appended.find_last_not_of(" ]") + 1);
        return {plain, appended};
    }
    // Second case: a bracketed unit at the end, so "Temp. Coeff. [ppm/K]" gives "Temp. Coeff."
    // with its trailing space trimmed, and "ppm/K" without its brackets.
    const std::size_t open = caption.rfind('[');
    if (caption.ends_with(']') && open != std::string::npos) {
        std::string name = caption.substr(0, open);
        name.erase(name.find_last_not_of(' ') + 1);
        return {name, caption.substr(open + 1, caption.size() - open - 2)};
    }
    // A caption matching neither case has no unit.
    return {caption, {}};
}

// What a selection's index stands for, after the index as flowmon prints it.
std::string ShownValue(const ParameterControl& control, const ParameterRecord& record,
                       const DisplayContext& display, const Texts& texts) {
    if (!Displayable(control, record, display)) {
        return {};
    }
    // The fields' padding lines numbers up in an edit; in the report's column it only shifts them.
    std::string text = DisplayText(control, record, display, texts);
    text.erase(0, text.find_first_not_of(' '));
    // A selection keeps its index and adds the item text, so index 2 with items a, b, c reads "2
    // (c)". An index outside the items leaves the number alone.
    if (control.kind == ControlKind::Selection) {
        const std::vector<std::string> items = Items(texts, control.itemsText);
        const int item = SelectedItem(control, record, texts);
        if (item >= 0 && static_cast<std::size_t>(item) < items.size()) {
            text += " (" + items[static_cast<std::size_t>(item)] + ")";
        }
    }
    return text;
}

ReportParameter Parameter(std::string control, std::pair<std::string, std::string> caption,
                          std::string value, std::string standard) {
    // A field without a standard value has nothing to differ from.
    const bool differs = !standard.empty() && value != standard;
    // An empty standard is never marked, so value "5" against standard "" does not differ.
    return {std::move(control), std::move(caption.first), std::move(caption.second),
            std::move(value),   std::move(standard),      differs};
}

// Both linearisation tables, a row a line, "Flow Meas Flow Real" as flowmon prints them.
std::vector<ReportParameterGroup> LinearisationGroups(const ReportSource& source,
                                                      const ParameterRecord& standardRecord,
                                                      const DisplayContext& display,
                                                      const std::string& groupCaption,
                                                      const Texts& texts) {
    // Header items 0 and 1 name a row's two columns; at() throws if the text holds fewer than two
    // items.
    const std::vector<std::string> headers = Items(texts, MainTextId::LinHeaders);
    // The unit is the flow text without its first character.
    const std::string unit(std::string_view(source.unit.flowText).substr(1));
    const int lastRow = source.block.LinTabLastRow();
    std::vector<ReportParameterGroup> groups;
    // The negative table's side label is the text id right after Positive.
    for (const auto& [name, id, side] :
         {std::tuple{"StF_linTabPos", LinTableId::Positive, MainTextId::Positive},
          std::tuple{"StF_linTabNeg", LinTableId::Negative, MainTextId::Positive + 1}}) {
        // Both grids use the same last row, so row k of the standard lines up with row k of the
        // values.
        const LinGridRows values = LinGridText(source.parameters, id, lastRow, display);
        const LinGridRows standard = LinGridText(standardRecord, id, lastRow, display);
        ReportParameterGroup group{groupCaption + ": " + texts.LangText(side) + " (" +
                                       headers.at(0) + " " + headers.at(1) + ")",
                                   {}};
        for (std::size_t row = 0; row < values.size(); ++row) {
            // Each row becomes a parameter such as "StF_linTabPos[3]", captioned "Row 3" with the
            // flow unit. Its value is the measured and the real flow joined by a space.
            group.parameters.push_back(Parameter(
                Format("%s[%d]", name, static_cast<int>(row)),
                {texts.LangText(MainTextId::ReportRow) + Format(" %d", static_cast<int>(row)),
                 unit},
                values[row][0] + " " + values[row][1], standard[row][0] + " " + standard[row][1]));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The parameters group box by group box in the order of the pages, each control as its page shows
// it; controls of the other generation and buttons are not parameters of this sensor.
ReportSection ParameterSection(const ReportSource& source, const Texts& texts) {
    const DisplayContext display{source.block, source.unit.flowFactor, source.unit.volumeFactor};
    // The standard values as the pages would show them after a Standard Values click, so that
    // only a real difference is marked, never one the pages' corrections make.
    ParameterRecord standard = source.standard;
    ClearAbsentFields(standard, source.block);
    NormaliseDialogParameters(standard, source.block, texts);
    ReportSection section{texts.LangText(MainTextId::ReportParameters), {}};
    // Pages give the outer order and boxes are filtered by page, so the report follows the page
    // tables. Every box scans all controls for those in its group.
    for (const ParameterPage& page : ParameterPageTable()) {
        for (const ParameterGroupBox& box : ParameterGroupBoxes()) {
            if (box.page != page.name) {
                continue;
            }
            const std::string caption =
                texts.LangText(page.caption) + " / " + texts.LangText(box.caption);
            ReportParameterGroup group{caption, {}};
            for (const ParameterControl& control : ParameterControls()) {
                if (control.place.group != box.name || control.kind == ControlKind::Button ||
                    !HandledFor(control, source.block)) {
                    continue;
                }
                group.parameters.push_back(Parameter(
                    std::string(control.name), CaptionAndUnit(control, texts, source.unit),
                    ShownValue(control, source.parameters, display, texts),
                    ShownValue(control, standard, display, texts)));
            }
            // A box with no parameter of this sensor is left out. The GBLin tables below are added
            // even then.
            if (!group.parameters.empty()) {
                section.blocks.emplace_back(std::move(group));
            }
            if (box.name == "GBLin") {
                for (ReportParameterGroup& table :
                     LinearisationGroups(source, standard, display, caption, texts)) {
                    section.blocks.emplace_back(std::move(table));
                }
            }
        }
    }
    return section;
}

// Only trailing spaces are removed; a text of spaces alone becomes empty, because npos + 1 is 0.
std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

ReportSection TitleSection(const ReportSource& source, const Texts& texts,
                           const std::string& serial) {
    const tSensorType& type = source.types.CurrentType;
    std::string sensorType = Trimmed(type.TextTy);
    // The model is appended as "Type, Model" only when something remains after trimming.
    if (const std::string model = Trimmed(type.TextM); !model.empty()) {
        sensorType += ", " + model;
    }
    std::vector<ReportField> fields{
        {texts.LangText(MainTextId::ReportProgramVersion), std::string(kVersionText)},
        {texts.LangText(MainTextId::ReportDateTime), source.made},
        {texts.LangText(MainTextId::ReportOperator), source.operatorName},
        {texts.LangText(MainTextId::ReportSensorType), sensorType},
        {texts.LangText(MainTextId::ReportFirmware), Trimmed(type.TextV)},
        {texts.LangText(MainTextId::ReportSerialNumber), serial},
    };
    return {texts.LangText(MainTextId::SensorReport), {std::move(fields)}};
}

ReportSection IdentitySection(const ReportSource& source, const Texts& texts) {
    // Every ident row becomes name, value and meaning, and a last scratch-pad row follows with an
    // empty meaning.
    const IdentView view =
        UpdateIdent(source.types.ident, source.types.identEntry, source.types.HardwareNames, texts,
                    source.manufacturerMode, source.types.identRead);
    ReportTable table{Items(texts, MainTextId::ReportIdentHeader), {}};
    for (const IdentRow& row : view.rows) {
        table.rows.push_back({row.name, row.value, row.meaning});
    }
    table.rows.push_back({texts.LangText(MainTextId::ScratchPad), view.scratchPad, {}});
    return {texts.LangText(MainTextId::IdentificationPage), {std::move(table)}};
}

// A stored 400 shows as "4.00".
std::string Hundredths(std::uint16_t value) {
    return Format("%.2f", value / 100.0);
}

std::optional<ReportSection> CalibrationSection(const ReportSource& source, const Texts& texts) {
    std::vector<ReportField> fields;
    if (source.zeroPoint) {
        // The zero point is scaled by the flow factor into the chosen unit and printed with up to
        // seven significant digits.
        fields.push_back(
            {texts.LangText(MainTextId::ZeroPoint) + std::string(source.unit.flowAxisText),
             Format("%.7g", double{*source.zeroPoint} * source.unit.flowFactor)});
    }
    if (source.outputCalibration) {
        // Each output adds four fields, named after the text id Output1 plus its index.
        for (std::size_t output = 0; output < source.outputCalibration->size(); ++output) {
            const TmpOutputCal& cal = (*source.outputCalibration)[output];
            const std::string name =
                texts.LangText(MainTextId::Output1 + static_cast<int>(output)) + ": ";
            for (auto [id, value] :
                 {std::pair{MainTextId::TestMa, Hundredths(cal.TestSetpoint)},
                  std::pair{MainTextId::TestCal0Ma, Format("%d", int{cal.TmpCal0})},
                  std::pair{MainTextId::TestCal20Ma, Format("%d", int{cal.TmpCal20})},
                  std::pair{MainTextId::MeasuredMa, Hundredths(cal.MeasuredOut)}}) {
                fields.push_back({name + texts.LangText(id), value});
            }
        }
    }
    ReportSection section{texts.LangText(MainTextId::ReportCalibration), {}};
    if (!fields.empty()) {
        section.blocks.emplace_back(std::move(fields));
    }
    if (source.calibrationTest) {
        ReportTable table{Items(texts, MainTextId::ReportResultHeader), {}};
        for (const auto& row : *source.calibrationTest) {
            table.rows.push_back({row[0], row[1]});
        }
        section.blocks.emplace_back(std::move(table));
    }
    // With no zero point, no output fields and no test result, the whole section is left out.
    if (section.blocks.empty()) {
        return std::nullopt;
    }
    return section;
}

// The bar diagram as the M0 page draws it: black ground, coloured lines, yellow labels.
ReportDiagram M0Picture(const M0Diagram& diagram, const Texts& texts) {
    // The lambda holds its own copy of the diagram, so drawing does not depend on the source
    // outliving the report. It paints the black ground that PaintM0Diagram expects, then sets the
    // label size kM0LabelPixels.
    return {texts.LangText(MainTextId::M0Diagram), QSizeF(diagram.width, diagram.height),
            [diagram](QPainter& painter) {
                painter.fillRect(QRectF(0, 0, diagram.width, diagram.height), Qt::black);
                QFont labels = painter.font();
                labels.setPixelSize(kM0LabelPixels);
                painter.setFont(labels);
                PaintM0Diagram(painter, diagram);
            }};
}

std::optional<ReportSection> M0Section(const ReportSource& source, const Texts& texts) {
    if (!source.m0Table) {
        return std::nullopt;
    }
    const M0Grid& grid = *source.m0Table;
    // Grid row 0 is the table header and the remaining rows its body. The diagram, when present,
    // comes before the table.
    ReportTable table{{grid[0].begin(), grid[0].end()}, {}};
    for (std::size_t row = 1; row < grid.size(); ++row) {
        table.rows.emplace_back(grid[row].begin(), grid[row].end());
    }
    ReportSection section{texts.LangTestText(ServiceTextId::M0TabPage), {}};
    if (source.m0Diagram) {
        section.blocks.emplace_back(M0Picture(*source.m0Diagram, texts));
    }
    section.blocks.emplace_back(std::move(table));
    return section;
}

} // namespace

std::optional<std::string> ReportSerialNumber(const SensorTypes& types) {
    // An unread ident record or the placeholder serial both count as no serial number.
    if (!types.identRead || types.ident.SerialNo == kNoSerialNumber) {
        return std::nullopt;
    }
    return std::to_string(types.ident.SerialNo);
}

std::string SuggestedReportName(const SensorTypes& types, const std::string& isoDate) {
    const std::optional<std::string> serial = ReportSerialNumber(types);
    // Serial 4711 and date D give "Report_4711_D"; without a serial the name is "Report_D".
    return "Report_" + (serial ? *serial + "_" : std::string()) + isoDate;
}

SensorReport BuildSensorReport(const ReportSource& source, const Texts& texts) {
    // When no serial is known, the "not read" text takes its place in the frame and the title
    // section.
    const std::string serial =
        ReportSerialNumber(source.types).value_or(texts.LangText(MainTextId::ReportNotRead));
    SensorReport report;
    report.frame = {
        texts.LangText(MainTextId::SensorReport),        serial,
        texts.LangText(MainTextId::ReportSerialNumber),  texts.LangText(MainTextId::ReportPageOf),
        Items(texts, MainTextId::ReportParameterHeader), "*",
        texts.LangText(MainTextId::ReportDiffersLegend)};
    report.sections.push_back(TitleSection(source, texts, serial));
    report.sections.push_back(IdentitySection(source, texts));
    report.sections.push_back(ParameterSection(source, texts));
    // Optional sections are appended only when they exist, always in this order.
    if (std::optional<ReportSection> calibration = CalibrationSection(source, texts)) {
        report.sections.push_back(std::move(*calibration));
    }
    if (std::optional<ReportSection> m0 = M0Section(source, texts)) {
        report.sections.push_back(std::move(*m0));
    }
    if (!source.diagrams.empty()) {
        // The caller's diagrams are all gathered into one last section.
        ReportSection pictures{texts.LangText(MainTextId::Diagram), {}};
        for (const ReportDiagram& diagram : source.diagrams) {
            pictures.blocks.emplace_back(diagram);
        }
        report.sections.push_back(std::move(pictures));
    }
    return report;
}

} // namespace flow
