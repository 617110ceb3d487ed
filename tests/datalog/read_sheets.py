"""Prints the sheets of a spreadsheet file as JSON: {"sheets": [{"name", "rows"}], "warnings"}.
Cells are numbers, texts or null. Used by the export tests; run with Debian's python3."""
import csv
import io
import json
import re
import sys


def read_xls(path, log):
    import xlrd
    book = xlrd.open_workbook(path, logfile=log, verbosity=0)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    row.append(cell.value)
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    row.append({"text": cell.value})
                else:
                    row.append(None)
            rows.append(row)
        sheets.append({"name": sheet.name, "rows": rows})
    return sheets


def ooxml_text(value):
    """Control characters travel as _xHHHH_ in the file; Excel decodes them, openpyxl does not."""
    return re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def read_xlsx(path, log):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for values in sheet.iter_rows(values_only=True):
            rows.append([{"text": ooxml_text(v)} if isinstance(v, str) else v for v in values])
        sheets.append({"name": sheet.title, "rows": rows})
    return sheets


def read_csv(path, log):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        log.write("no byte-order mark\n")
    text = data.decode("utf-8-sig")
    rows = [[{"text": v} for v in row] for row in csv.reader(io.StringIO(text, newline=""))]
    return [{"name": "csv", "rows": rows}]


def main():
    kind, path = sys.argv[1], sys.argv[2]
    log = io.StringIO()
    readers = {"xls": read_xls, "xlsx": read_xlsx, "csv": read_csv}
    sheets = readers[kind](path, log)
    json.dump({"sheets": sheets, "warnings": log.getvalue()}, sys.stdout, ensure_ascii=True)


main()
