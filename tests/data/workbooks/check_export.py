#!/usr/bin/python3
"""Prints what openpyxl reads from an exported workbook, one fact a line, for the export test."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print("sheet", sheet.title)
for row in range(1, 12):
    print("row", row, repr(sheet.cell(row=row, column=1).value))
print("titles", " ".join(str(c.value) for c in sheet[11] if c.value is not None))
for row in range(12, sheet.max_row + 1):
    cells = [sheet.cell(row=row, column=c) for c in range(1, 27)]
    print("record", row, " ".join(f"{type(c.value).__name__}:{c.value}:{c.number_format}"
                                   for c in cells if c.value is not None))
columns = [sheet.column_dimensions[openpyxl.utils.get_column_letter(c)] for c in range(1, 27)]
print("widths", " ".join(sorted({str(c.width) for c in columns})))
print("formats", " ".join(c.number_format for c in columns))
