#pragma once

#include <QSizeF>

#include <functional>
#include <string>
#include <variant>
#include <vector>

class QPainter;

namespace flow {

// The content of a sensor report, in the program's language and with every value already formatted
// as the window shows it: the PDF and the HTML form are drawn from this one model, so both say the
// same.

// A name and its value: a line of the title block, of the calibration results.
struct ReportField {
    std::string name;
    std::string value;
};

// One parameter as its page shows it, beside the type's standard value.
struct ReportParameter {
    std::string control; // the control's name, as flowmon params show and set know it
    std::string caption; // the page's label without its unit
    std::string unit;
    std::string value;
    std::string standard;
    bool differs = false;
};

// The parameters of one group box of the pages.
struct ReportParameterGroup {
    std::string caption;
    std::vector<ReportParameter> parameters;
};

// A grid of texts with a header row: the identification grid, the calibration test, the M0 table.
struct ReportTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// A diagram drawn as vector graphics: `paint` draws it in a coordinate system of `size`; the
// report scales that to the space it has.
struct ReportDiagram {
    std::string caption;
    QSizeF size;
    std::function<void(QPainter&)> paint;
};

using ReportBlock =
    std::variant<std::vector<ReportField>, ReportParameterGroup, ReportTable, ReportDiagram>;

struct ReportSection {
    std::string heading;
    std::vector<ReportBlock> blocks;
};

// The texts around the content.
struct ReportFrame {
    std::string title;
    std::string serialNumber;
    std::string serialNumberLabel;
    // "Page %1 of %2": %1 the page, %2 the number of pages.
    std::string pageOf;
    // Headers of a parameter group's columns: parameter, unit, value, standard value, name.
    std::vector<std::string> parameterHeader;
    // The mark beside a value that differs from the standard value, and what it means.
    std::string differsMark;
    std::string differsLegend;
};

struct SensorReport {
    ReportFrame frame;
    std::vector<ReportSection> sections;
};

} // namespace flow
