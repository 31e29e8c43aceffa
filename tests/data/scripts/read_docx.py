"""Prints a .docx document as JSON, as an independent reader sees it: the
default font and size of its styles, and its paragraphs, each a list of runs
[text, colour] with the colour as six hex digits or null."""
import json
import sys

import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
paragraphs = []
for paragraph in document.paragraphs:
    runs = []
    for run in paragraph.runs:
        rgb = run.font.color.rgb if run.font.color.type is not None else None
        runs.append([run.text, str(rgb) if rgb is not None else None])
    paragraphs.append(runs)

font = None
size = None
defaults = document.styles.element.find(qn("w:docDefaults"))
if defaults is not None:
    fonts = defaults.find(".//" + qn("w:rFonts"))
    if fonts is not None:
        font = fonts.get(qn("w:ascii"))
    sz = defaults.find(".//" + qn("w:sz"))
    if sz is not None:
        size = int(sz.get(qn("w:val"))) / 2

print(json.dumps({"font": font, "size": size, "paragraphs": paragraphs}))
