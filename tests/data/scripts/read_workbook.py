"""Prints the sheets of an .xlsx workbook as JSON: each sheet's title and its
rows, every cell as [kind, value] with kind "number", "text" or "empty"."""
import json
import sys

import openpyxl


def kind(value):
    if value is None:
        return "empty"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return "number"
    return "text"


workbook = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in workbook.worksheets:
    rows = [[[kind(c.value), c.value] for c in row] for row in sheet.iter_rows()]
    sheets.append({"title": sheet.title, "rows": rows})
print(json.dumps(sheets))
