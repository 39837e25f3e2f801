#!/usr/bin/env python3
"""Reads flowmon's csv, tsv and json output with Python's own parsers and compares every value
with what the text output of the same data shows.

Usage: check_formats.py FLOWMON HOME WORKDIR
Exits 0 when every value agrees; else names each disagreement on stderr and exits 1.
"""

import csv
import io
import json
import math
import os
import subprocess
import sys

FLOWMON, HOME, WORK = sys.argv[1:4]
FAILURES = []

# Columns the text shows as two hexadecimal digits.
HEX_COLUMNS = {"ferror", "gerror", "fwarning", "mode", "ferror1", "ferror2", "state"}


def flowmon(*args):
    run = subprocess.run([FLOWMON, "--lang", "en", "--home", HOME, *args],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        FAILURES.append(f"flowmon {' '.join(args)}: exit {run.returncode}: {run.stderr}")
    return run.stdout


def fail(what):
    FAILURES.append(what)


def same_number(text, value, where):
    """The plain value agrees with the text cell to the text's own precision."""
    text = text.strip()
    if isinstance(value, str):
        value = float(value)
    if text.lower() in ("nan", "-nan", "inf", "-inf"):
        return
    shown = float(text)
    if "e" in text.lower():
        digits = len(text.lower().split("e")[0].replace("-", "").replace(".", "")) - 1
        tolerance = abs(shown) * 0.5 * 10 ** -digits
    elif "." in text:
        tolerance = 0.5 * 10 ** -len(text.split(".")[1])
    else:
        tolerance = 0.5
    if not math.isclose(shown, value, abs_tol=tolerance * 1.0001 + 1e-12):
        fail(f"{where}: text {text!r} but data {value!r}")


def text_rows(text):
    """Rows of a tab-separated text output, cells stripped of their padding."""
    return [[c.strip() for c in line.rstrip("\t").split("\t")] for line in text.splitlines()]


def check_record(titles, text_cells, data, where):
    """One record: text cells (date, time, values) against a dict of data values."""
    date, clock = text_cells[0], text_cells[1]
    day, month, year = date.split(".")
    iso = data["time"]
    if iso[:19] != f"{year}-{month}-{day}T{clock}":
        fail(f"{where}: text {date} {clock} but data {iso}")
    if len(iso) != 23 or iso[19] != ".":
        fail(f"{where}: {iso} is not an ISO 8601 time with milliseconds")
    for title, cell in zip(titles[2:], text_cells[2:]):
        value = data.get(title)
        if cell == "":
            if value not in (None, ""):
                fail(f"{where} {title}: empty text but data {value!r}")
            continue
        if title in HEX_COLUMNS:
            if int(cell, 16) != int(value):
                fail(f"{where} {title}: text {cell} but data {value}")
        else:
            same_number(cell, value, f"{where} {title}")


def check_plain_numbers(rows, where):
    """Data cells are plain numbers: no padding, no exponent, a decimal point."""
    for row in rows:
        for key, value in row.items():
            if key == "time" or value in (None, ""):
                continue
            text = str(value)
            if text != text.strip() or "e" in text.lower() or "," in text:
                fail(f"{where} {key}: {text!r} is not a plain number")


def check_measure():
    export = os.path.join(WORK, "run.csv")
    text = flowmon("--simulate", "measure", "--count", "5", "--export", export)
    table = text_rows(text)
    titles, records = table[0], table[1:]
    with open(export, newline="", encoding="utf-8") as f:
        raw = f.read()
    if "\r" in raw:
        fail("measure --export: CSV with CR line ends")
    exported = list(csv.DictReader(io.StringIO(raw)))
    if len(exported) != len(records) or not records:
        fail(f"measure --export: {len(exported)} CSV rows for {len(records)} text rows")
    for i, (cells, row) in enumerate(zip(records, exported)):
        check_record(titles, cells, row, f"measure csv record {i}")
    check_plain_numbers(exported, "measure csv")

    # JSON lines against the text export of the same run.
    text_export = os.path.join(WORK, "run.txt")
    lines = flowmon("--simulate", "measure", "--count", "5", "--format", "json",
                    "--export", text_export).splitlines()
    objects = [json.loads(line) for line in lines]
    with open(text_export, encoding="cp1252") as f:
        exported = text_rows(f.read())
    start = next(i for i, row in enumerate(exported) if row and row[0] == "date")
    titles, records = exported[start], [r for r in exported[start + 1:] if r and r[0]]
    if len(objects) != len(records) or not objects:
        fail(f"measure json: {len(objects)} objects for {len(records)} exported rows")
    for i, (cells, obj) in enumerate(zip(records, objects)):
        for key, value in obj.items():
            if key != "time" and value is not None and not isinstance(value, (int, float)):
                fail(f"measure json record {i} {key}: {value!r} is not a number")
        check_record(titles, cells, obj, f"measure json record {i}")

    # TSV as the csv module reads it with a tab.
    tsv = list(csv.DictReader(io.StringIO(flowmon("--simulate", "measure", "--count", "2",
                                                   "--format", "tsv")), delimiter="\t"))
    if len(tsv) != 2:
        fail(f"measure tsv: {len(tsv)} rows for 2 records")
    check_plain_numbers(tsv, "measure tsv")


def check_types():
    listed = [line for line in flowmon("types").splitlines() if line.strip()]
    for form in ("csv", "json"):
        out = flowmon("types", "--format", form)
        rows = list(csv.DictReader(io.StringIO(out))) if form == "csv" else json.loads(out)
        if len(rows) != len(listed):
            fail(f"types {form}: {len(rows)} rows for {len(listed)} text lines")
        for line, row in zip(listed, rows):
            selected = line.startswith("*")
            cells = line[2:].split("\t")
            numbers = [int(c) for c in cells[:6]] + [int(cells[6], 16), int(cells[7], 16),
                                                     int(cells[8]), int(cells[9], 16),
                                                     int(cells[10]), int(cells[11])]
            keys = ["index", "Id", "Type", "SubTy", "FW", "Model", "Flag", "ACP", "PSize",
                    "ACB", "Show", "Menu"]
            if int(row["selected"]) != int(selected):
                fail(f"types {form}: selected {row['selected']} for {line!r}")
            for key, number in zip(keys, numbers):
                if int(row[key]) != number:
                    fail(f"types {form} {key}: text {number} but data {row[key]}")
            for key, text in zip(["TextTy", "TextV", "TextM", "Brief"], cells[12:16]):
                if (row[key] or "") != text:
                    fail(f"types {form} {key}: text {text!r} but data {row[key]!r}")


def check_ident():
    listed = [line.split("\t") for line in flowmon("--simulate", "ident").splitlines()]
    # The text shows the scratch pad in the last column of its row; the data as its value.
    name, _, pad = listed[-1]
    listed[-1] = [name, pad, ""]
    for form in ("csv", "json", "tsv"):
        out = flowmon("--simulate", "ident", "--format", form)
        if form == "json":
            rows = json.loads(out)
        else:
            rows = list(csv.DictReader(io.StringIO(out), delimiter="\t" if form == "tsv" else ","))
        if len(rows) != len(listed):
            fail(f"ident {form}: {len(rows)} rows for {len(listed)} text lines")
        for cells, row in zip(listed, rows):
            for key, text in zip(["name", "value", "meaning"], cells):
                if (row[key] or "") != text:
                    fail(f"ident {form} {key}: text {text!r} but data {row[key]!r}")


def check_params_show():
    shown = dict(line.split("=", 1) for line in flowmon("params", "show").splitlines())
    as_json = json.loads(flowmon("params", "show", "--format", "json"))
    as_csv = {row["control"]: row["value"]
              for row in csv.DictReader(io.StringIO(flowmon("params", "show", "--format", "csv")))}
    for form, data in (("json", as_json), ("csv", as_csv)):
        if list(data) != list(shown):
            fail(f"params show {form}: controls differ from the text's")
        for name, text in shown.items():
            value = data.get(name)
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                same_number(text, value, f"params show {form} {name}")
            elif str(value) != text:
                fail(f"params show {form} {name}: text {text!r} but data {value!r}")


def check_caltest():
    """Each run measures anew, so the data is checked against its own sums and the text's rows."""
    names = [line.split("\t")[0]
             for line in flowmon("--simulate", "caltest", "--count", "4").splitlines()]
    as_json = json.loads(flowmon("--simulate", "caltest", "--count", "4", "--format", "json"))
    as_csv = list(csv.DictReader(io.StringIO(
        flowmon("--simulate", "caltest", "--count", "4", "--format", "csv"))))
    if list(as_json) != names or [row["quantity"] for row in as_csv] != names:
        fail(f"caltest: quantities {list(as_json)} differ from the text's {names}")
        return
    for form, values in (("json", list(as_json.values())),
                         ("csv", [float(row["value"]) for row in as_csv])):
        start_vol, start_time, stop_vol, stop_time, vol, time, flow = values
        if not math.isclose(vol, stop_vol - start_vol, abs_tol=1e-9):
            fail(f"caltest {form}: volume {vol} is not {stop_vol} - {start_vol}")
        if not math.isclose(time, stop_time - start_time, abs_tol=1e-9):
            fail(f"caltest {form}: time {time} is not {stop_time} - {start_time}")
        if not math.isclose(flow, vol / time, rel_tol=1e-12):
            fail(f"caltest {form}: flow {flow} is not {vol} / {time}")
    check_plain_numbers([{"value": row["value"]} for row in as_csv], "caltest csv")


def check_m0():
    tables = ["--ch1", "0x400", "--ch2", "0x500"]
    listed = [line.split(";") for line in
              flowmon("--simulate", "m0", "--csv", *tables).splitlines()]
    titles, rows = listed[0], listed[1:]
    for form in ("csv", "json", "tsv"):
        out = flowmon("--simulate", "m0", *tables, "--format", form)
        if form == "json":
            data = json.loads(out)
        else:
            data = list(csv.DictReader(io.StringIO(out), delimiter="\t" if form == "tsv" else ","))
        if len(data) != len(rows) or (data and list(data[0]) != titles):
            fail(f"m0 {form}: {len(data)} rows for {len(rows)} text rows")
        for cells, row in zip(rows, data):
            for title, cell in zip(titles, cells):
                value = row[title]
                if cell == "":
                    if value not in (None, ""):
                        fail(f"m0 {form} {title}: empty text but data {value!r}")
                elif cell.lstrip("-").isdigit():
                    if int(value) != int(cell):
                        fail(f"m0 {form} {title}: text {cell} but data {value!r}")
                elif value != cell:
                    fail(f"m0 {form} {title}: text {cell!r} but data {value!r}")


for check in (check_measure, check_types, check_ident, check_params_show, check_caltest,
              check_m0):
    try:
        check()
    except Exception as error:  # a parser that refuses the output is a finding too
        FAILURES.append(f"{check.__name__}: {type(error).__name__}: {error}")

for failure in FAILURES:
    print(failure, file=sys.stderr)
sys.exit(1 if FAILURES else 0)
