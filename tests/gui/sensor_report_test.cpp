/*
 * GUI test of the sensor report saved from the main window, with two small helpers. FileText reads
 * a whole file as raw bytes. IdentCell finds a row of the ident grid by its title in column 0 and
 * returns column 1, or an empty string when no row has that title. The test fills the window by
 * identifying, reading parameters, editing a field and measuring. It then scripts three answers to
 * the save dialog in turn: a PDF, an HTML file and a cancel.
 */
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "gui_fixture.h"
#include "main_form_support.h"
#include "pdf_tools.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <sstream>

namespace flow::ui {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string IdentCell(const TMainForm& form, const QString& name) {
    const auto* grid = form.findChild<QTableWidget*>("StGIdent");
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0) != nullptr && grid->item(row, 0)->text() == name) {
            return grid->item(row, 1)->text().toStdString();
        }
    }
    return {};
}

TEST_F(MainFormTest, SavesTheSensorReportOfWhatTheWindowHolds) {
    form_->SimulatedBus().sensor(0).SetFlowProfile(Steady(5000.0));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->action("ALIdent")->trigger();
    form_->action("ALReadParameter")->trigger();
    // The serial comes from the ident grid after ALIdent; it names the default file and must
    // appear in every page footer.
    const std::string serial = IdentCell(*form_, "SN");
    ASSERT_FALSE(serial.empty());
    // An edit on the page goes into the report as it stands, not as the sensor holds it.
    auto* reference = form_->findChild<QLineEdit*>("ET_Ref");
    ASSERT_NE(reference, nullptr);
    reference->setText("21.5");
    reference->setModified(true);
    emit reference->editingFinished();
    // The reference temperature is shown with two decimals, so 21.5 becomes 21.50.
    ASSERT_EQ(reference->text(), "21.50");
    form_->action("ALGetZero")->trigger();
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    const auto* status = form_->findChild<QLabel*>("SBarPanel1");

    // The answer is a path without extension; the dialog's default extension pdf turns it into
    // report.pdf.
    files_.Script(home_ / "report");
    form_->action("MISaveReport")->trigger();
    const auto& dialog = files_.dialogs().back();
    EXPECT_EQ(dialog.title, "Save Sensor Report…");
    EXPECT_EQ(dialog.defaultExt, "pdf");
    EXPECT_EQ(dialog.start.filename().string(),
              "Report_" + serial + "_" + QDate::currentDate().toString(Qt::ISODate).toStdString());
    const std::filesystem::path pdfFile = home_ / "report.pdf";
    EXPECT_EQ(status->text().toStdString(), "Sensor report: saved in " + pdfFile.string());

    const test::PdfFacts pdf = test::ReadPdf(pdfFile);
    ASSERT_FALSE(pdf.pages.empty());
    std::string text;
    for (const std::string& page : pdf.pages) {
        EXPECT_NE(page.find("Serial Number: " + serial), std::string::npos) << "every footer";
        text += page;
    }
    // Exactly one line of the PDF text must end in the control name ET_Ref, and its words must
    // keep the typed 21.50.
    const std::vector<std::string> rows = test::LinesEndingIn(text, "ET_Ref");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(test::Words(rows[0]),
              (std::vector<std::string>{"Ref.", "Temp.", "°C", "21.50", "23.00", "*", "ET_Ref"}));
    for (const char* part : {"Zero Point [ml/s]", "Identification", "Diagram", "Sensor ID 19"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // The diagram is drawn, not pasted in as a picture.
    EXPECT_EQ(FileText(pdfFile).find("/Subtype /Image"), std::string::npos);

    // Naming an .html file switches the output to HTML, with the diagram inline as SVG.
    files_.Script(home_ / "report.html");
    form_->action("MISaveReport")->trigger();
    const std::string html = FileText(home_ / "report.html");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("<td>21.50</td><td>23.00</td><td>*</td><td>ET_Ref</td>"),
              std::string::npos);

    // nullopt answers the dialog with a cancel, so the status must still name the HTML file from
    // before.
    files_.Script(std::nullopt);
    form_->action("MISaveReport")->trigger();
    EXPECT_EQ(status->text().toStdString(),
              "Sensor report: saved in " + (home_ / "report.html").string())
        << "a cancelled dialog writes nothing and says nothing";
}

} // namespace
} // namespace flow::ui
