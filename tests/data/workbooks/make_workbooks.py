#!/usr/bin/python3
"""Makes the workbooks the tests read: .xlsx with openpyxl, .xls with xlwt, .ods by hand.

Run it from this folder with Debian's python3 (python3-openpyxl, python3-xlwt) after changing a
recipe; the tests use the files it leaves here.
"""
import datetime
import zipfile

import openpyxl
import xlwt

TITLES = ["date", "time", "flow", "temp_k", "ferror", "gerror", "fwarning", "mode",
          "time_b", "time_f", "fdev", "vol", "mtime", "daca", "dacb", "curr1", "curr2"]
TEXT_TITLES = {"date", "time", "ferror", "gerror", "fwarning", "mode"}
# The rows as the table shows them; numbers go in as numbers.
RECORDS = [
    ["13.12.2026", "10:00:00", "1200", "23.50", "00", "00", "00", "02",
     "123456", "123400", "12", "5000", "250", "512", "600", "4000", "4100"],
    ["13.12.2026", "10:00:01", "-35", "23.75", "0A", "01", "00", "02",
     "123457", "123401", "13", "5012", "251", "512", "601", "4001", "4101"],
    ["13.12.2026", "10:00:02", "1210", "24.00", "00", "00", "FF", "02",
     "123458", "123402", "11", "5024", "252", "513", "602", "4002", "4102"],
]


def cell_value(title, text):
    if title in TEXT_TITLES:
        return text
    return float(text) if "." in text else int(text)


def measurement_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    sheet["A1"] = "REPORT"
    sheet["A7"] = "Sensor: KXxx.xx"
    sheet["A10"] = "Measuring Data"
    for c, title in enumerate(TITLES, start=1):
        sheet.cell(row=11, column=c, value=title)
    for r, record in enumerate(RECORDS, start=12):
        for c, (title, text) in enumerate(zip(TITLES, record), start=1):
            cell = sheet.cell(row=r, column=c, value=cell_value(title, text))
            if title == "temp_k":
                cell.number_format = "0.00"
    book.save("measurement.xlsx")


def measurement_xls():
    book = xlwt.Workbook()
    sheet = book.add_sheet("Data")
    sheet.write(0, 0, "REPORT")
    for c, title in enumerate(TITLES):
        sheet.write(10, c, title)
    for r, record in enumerate(RECORDS, start=11):
        for c, (title, text) in enumerate(zip(TITLES, record)):
            sheet.write(r, c, cell_value(title, text))
    book.save("measurement.xls")
    with open("measurement.xls", "rb") as whole, open("truncated.xls", "wb") as cut:
        data = whole.read()
        cut.write(data[: len(data) // 2])


ODS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet><table:table table:name="Data">
"""
ODS_TAIL = "</table:table></office:spreadsheet></office:body></office:document-content>\n"


def ods_cell(text, value_type="string", repeat=1):
    repeated = f' table:number-columns-repeated="{repeat}"' if repeat > 1 else ""
    if text == "":
        return f"<table:table-cell{repeated}/>"
    value = f' office:value="{text}"' if value_type == "float" else ""
    return (f'<table:table-cell office:value-type="{value_type}"{value}{repeated}>'
            f"<text:p>{text}</text:p></table:table-cell>")


def write_ods(name, body, columns='<table:table-column table:number-columns-repeated="1024"/>'):
    with zipfile.ZipFile(name, "w") as ods:
        ods.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        ods.writestr("content.xml", ODS_HEAD + columns + body + ODS_TAIL, zipfile.ZIP_DEFLATED)


def measurement_ods():
    # As a spreadsheet saves it: repeated empty rows and cells up to the sheet's end, the header
    # rows with the German decimal comma of a cell that shows two decimals.
    rows = ['<table:table-row>' + ods_cell("REPORT") + ods_cell("", repeat=1023) + '</table:table-row>',
            '<table:table-row table:number-rows-repeated="9">' + ods_cell("", repeat=1024) +
            '</table:table-row>',
            '<table:table-row>' + "".join(ods_cell(t) for t in TITLES) +
            ods_cell("", repeat=1024 - len(TITLES)) + '</table:table-row>']
    for record in RECORDS:
        cells = []
        for title, text in zip(TITLES, record):
            if title in TEXT_TITLES:
                cells.append(ods_cell(text))
            elif title == "temp_k":
                cells.append(f'<table:table-cell office:value-type="float" office:value="{text}">'
                             f'<text:p>{text.replace(".", ",")}</text:p></table:table-cell>')
            else:
                cells.append(ods_cell(text, "float"))
        rows.append('<table:table-row>' + "".join(cells) +
                    ods_cell("", repeat=1024 - len(TITLES)) + '</table:table-row>')
    rows.append('<table:table-row table:number-rows-repeated="1048562">' + ods_cell("", repeat=1024) +
                '</table:table-row>')
    write_ods("measurement.ods", "".join(rows))


# As a spreadsheet keeps a CSV export it has read: dates, times and date-times as real date and time
# cells, numbers in formats that show fewer decimals than the numbers hold.
DATED_TITLES = ["date", "time", "flow", "temp_k", "flow_f", "stamp"]
DATED_RECORDS = [
    [datetime.date(2026, 12, 13), datetime.time(10, 0, 0), 1200, 23.5, 2341.8,
     datetime.datetime(2026, 12, 13, 10, 0, 0)],
    [datetime.date(2026, 12, 14), datetime.time(23, 59, 59), -35, 23.75, -0.25,
     datetime.datetime(2026, 12, 14, 23, 59, 59)],
]
# The number formats of the columns and what they show of the first record.
DATED_FORMATS = ["MM/DD/YY", "HH:MM:SS AM/PM", "0", "0", "#,##0", "YYYY-MM-DD HH:MM"]
DATED_SHOWN = ["12/13/26", "10:00:00 AM", "1200", "24", "2,342", "2026-12-13 10:00"]


def dated_xlsx(name="dated.xlsx", epoch=None):
    book = openpyxl.Workbook()
    if epoch is not None:
        book.epoch = epoch
    sheet = book.active
    sheet["A1"] = "REPORT"
    for c, title in enumerate(DATED_TITLES, start=1):
        sheet.cell(row=11, column=c, value=title)
    for r, record in enumerate(DATED_RECORDS, start=12):
        for c, (value, shown) in enumerate(zip(record, DATED_FORMATS), start=1):
            sheet.cell(row=r, column=c, value=value).number_format = shown
    book.save(name)


def dated_xls():
    book = xlwt.Workbook()
    sheet = book.add_sheet("Data")
    sheet.write(0, 0, "REPORT")
    for c, title in enumerate(DATED_TITLES):
        sheet.write(10, c, title)
    styles = [xlwt.easyxf(num_format_str=f) for f in DATED_FORMATS]
    for r, record in enumerate(DATED_RECORDS, start=11):
        for c, value in enumerate(record):
            sheet.write(r, c, value, styles[c])
    book.save("dated.xls")


def ods_value_cell(value, shown):
    if isinstance(value, datetime.datetime):
        return (f'<table:table-cell office:value-type="date" '
                f'office:date-value="{value.isoformat()}"><text:p>{shown}</text:p></table:table-cell>')
    if isinstance(value, datetime.date):
        return (f'<table:table-cell office:value-type="date" '
                f'office:date-value="{value.isoformat()}"><text:p>{shown}</text:p></table:table-cell>')
    if isinstance(value, datetime.time):
        duration = f"PT{value.hour:02d}H{value.minute:02d}M{value.second:02d}S"
        return (f'<table:table-cell office:value-type="time" office:time-value="{duration}">'
                f"<text:p>{shown}</text:p></table:table-cell>")
    return (f'<table:table-cell office:value-type="float" office:value="{value}">'
            f"<text:p>{shown}</text:p></table:table-cell>")


def dated_ods():
    rows = ['<table:table-row>' + ods_cell("REPORT") + '</table:table-row>',
            '<table:table-row table:number-rows-repeated="9"><table:table-cell/></table:table-row>',
            '<table:table-row>' + "".join(ods_cell(t) for t in DATED_TITLES) + '</table:table-row>']
    for n, record in enumerate(DATED_RECORDS):
        # What the cells show is the text of an English desktop for the first record; the
        # second shows German text, which says nothing of the values either.
        shown = DATED_SHOWN if n == 0 else ["14.12.26", "23:59:59", "-35", "24", "-0", "14.12.2026 23:59"]
        rows.append('<table:table-row>' +
                    "".join(ods_value_cell(v, t) for v, t in zip(record, shown)) +
                    '</table:table-row>')
    write_ods("dated.ods", "".join(rows), '<table:table-column table:number-columns-repeated="6"/>')


TYPE_COLUMNS = ["[Id]", "[Type]", "[SubTy]", "[FW]", "[Model]", "[Flag]", "[ACP]", "[PSize]",
                "[ACB]", "[ACId]", "[ACCal]", "[Show]", "[Menu]", "[TextTy]", "[TextV]",
                "[TextM]", "[ParDef]", "[Brief]"]
TYPES = [
    [19, 0, 0, 250, 0, "007C1FFF", "F000", 1024, "FC00", "FFFF", "FFFF", 1, 11,
     "KX Workbook", "V2.50", "Model A", "P0000938500.hex", "KXWB"],
    [19, 4, 1, 250, 2, "00401FFF", "FA00", 512, "FC00", "FFFF", "FFFF", 1, 11,
     "KX Second", "V2.51", "Model B", "P0000931700.hex", "KXSE"],
]


def types_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet["A1"] = "TYPE OF SENSOR"
    for c, title in enumerate(TYPE_COLUMNS, start=1):
        sheet.cell(row=11, column=c, value=title)
    for r, entry in enumerate(TYPES, start=12):
        for c, value in enumerate(entry, start=1):
            sheet.cell(row=r, column=c, value=value)
    book.save("types.xlsx")


# Two briefings, each with its German (column 3, 4) and English (column 5, 6) block.
BRIEFINGS = [
    {"de": ["Sensor KX", "KXWBD.TXT", "Deutsch", "KXWB.JPG", [("Typ", "Ultraschall\nDurchfluss")]],
     "en": ["Sensor KX", "KXWBE.TXT", "English", "KXWB.JPG", [("Type", "Ultrasonic\nflow")]]},
    {"de": ["Sensor KS", "KXSED.TXT", "Deutsch", "KXSE.JPG", [("Typ", "Zweiter"), ("Bereich", "0 .. 10 l/min")]],
     "en": ["Sensor KS", "KXSEE.TXT", "English", "KXSE.JPG", [("Type", "Second"), ("Range", "0 .. 10 l/min")]]},
]


def briefings_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    for n, briefing in enumerate(BRIEFINGS, start=1):
        start = 20 * n - 19
        for language, column in (("de", 3), ("en", 5)):
            title, text_file, name, image, memos = briefing[language]
            sheet.cell(row=start, column=1, value=f"Briefing {n}")
            for offset, value in enumerate((title, text_file, name, image)):
                sheet.cell(row=start + offset, column=column, value=value)
            for i, (left, right) in enumerate(memos):
                sheet.cell(row=start + 4 + i, column=column, value=left)
                sheet.cell(row=start + 4 + i, column=column + 1, value=right)
    book.save("briefings.xlsx")


def bad_inputs():
    with open("not_a_workbook.xlsx", "w") as text:
        text.write("date\ttime\tflow\r\n")
    # A sheet that inflates to more than a part may hold.
    with zipfile.ZipFile("bomb.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as bomb:
        bomb.writestr("xl/workbook.xml", "<workbook/>")
        bomb.writestr("xl/worksheets/sheet1.xml", b" " * (257 << 20))
    write_ods("million_columns.ods", "<table:table-row>" + ods_cell("x") + "</table:table-row>",
              '<table:table-column table:number-columns-repeated="1000000"/>')
    sheet = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>')
    with zipfile.ZipFile("no_shared_strings.xlsx", "w") as book:
        book.writestr("xl/workbook.xml", "<workbook/>")
        book.writestr("xl/worksheets/sheet1.xml", sheet)
    with zipfile.ZipFile("beyond_limits.xlsx", "w") as book:
        book.writestr("xl/workbook.xml", "<workbook/>")
        book.writestr("xl/worksheets/sheet1.xml", sheet.replace('t="s"><v>0', '><v>1')
                      .replace('r="A1"', 'r="XFE1"'))


if __name__ == "__main__":
    measurement_xlsx()
    measurement_xls()
    measurement_ods()
    types_xlsx()
    dated_xlsx()
    # Days counted from 1904, as old Macintosh workbooks do.
    dated_xlsx("dated_1904.xlsx", openpyxl.utils.datetime.CALENDAR_MAC_1904)
    dated_xls()
    dated_ods()
    briefings_xlsx()
    bad_inputs()
