#!/usr/bin/python3
"""Makes the small workbooks the workbook reader's tests read, once, by hand:

    cd tests/files/data && /usr/bin/python3 make_workbooks.py

Each workbook holds the same sheet "Cells", written by a different program, so one table of
expected cells checks them all:
- openpyxl_cells.xlsx by openpyxl (Debian's python3-openpyxl), which writes absolute
  relationship targets;
- libreoffice_cells.xlsx by LibreOffice Calc (Debian's libreoffice-calc-nogui), re-saving the
  openpyxl workbook;
- excel_cells.xlsx with its parts written out here in the shape Excel gives them: shared
  strings with rich-text runs and phonetic runs, built-in date formats without definitions,
  formulas with cached values, a chart sheet, relative targets.
openpyxl_1904.xlsx uses the 1904 date system. Neither program is needed to run the tests.
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

HERE = os.path.dirname(os.path.abspath(__file__))


def fill_cells(ws):
    ws["A1"] = "Text"
    ws["B1"] = 12.5
    ws["C1"] = datetime.datetime(1984, 1, 1)
    ws["C1"].number_format = "d/mm/yyyy"
    ws["D1"] = True
    ws["E1"] = "#N/A"
    ws["G1"] = datetime.datetime(2000, 2, 29, 6, 0)
    ws["G1"].number_format = "m/d/yy h:mm"  # built-in format 22
    ws["A2"] = datetime.datetime(2099, 12, 31)
    ws["A2"].number_format = "mm-dd-yy"  # built-in format 14
    ws["B2"] = 3.25
    ws["B2"].number_format = "0.00"
    ws["C2"] = datetime.time(6, 0)
    ws["C2"].number_format = "h:mm"
    ws["D2"] = 7
    ws["D2"].number_format = '"day" 0'  # quoted letters do not make a date
    ws["E2"] = "Ünïcødé ☀"
    ws["ZZ3"] = "far"


def openpyxl_cells(path):
    wb = openpyxl.Workbook()
    fill_cells(wb.active)
    wb.active.title = "Cells"
    wb.create_sheet("Second")["A1"] = 2
    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = 3
    hidden.sheet_state = "hidden"
    wb.save(path)


def openpyxl_1904(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Dates"
    ws["A1"] = datetime.datetime(1984, 1, 1)
    ws["A1"].number_format = "yyyy-mm-dd"
    ws["A2"] = 5.5  # a plain number stays a number
    wb.save(path)


def libreoffice_cells(source, path):
    with tempfile.TemporaryDirectory() as out:
        profile = "file://" + os.path.join(out, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "xlsx:Calc MS Excel 2007 XML", "--outdir", os.path.join(out, "x"), source],
                       check=True, capture_output=True)
        shutil.copy(os.path.join(out, "x", os.path.basename(source)), path)


NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
MC = 'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac" ' \
     'xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'

EXCEL_PARTS = {
    "[Content_Types].xml": DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/worksheets/sheet3.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/chartsheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml"/>'
    '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '</Types>',
    "_rels/.rels": DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    f'<Relationship Id="rId1" Type="{REL}officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/_rels/workbook.xml.rels": DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    f'<Relationship Id="rId3" Type="{REL}worksheet" Target="worksheets/sheet2.xml"/>'
    f'<Relationship Id="rId7" Type="{REL}sharedStrings" Target="sharedStrings.xml"/>'
    f'<Relationship Id="rId2" Type="{REL}chartsheet" Target="chartsheets/sheet1.xml"/>'
    f'<Relationship Id="rId1" Type="{REL}worksheet" Target="worksheets/sheet1.xml"/>'
    f'<Relationship Id="rId6" Type="{REL}styles" Target="styles.xml"/>'
    f'<Relationship Id="rId4" Type="{REL}worksheet" Target="worksheets/sheet3.xml"/>'
    f'<Relationship Id="rId9" Type="{REL}hyperlink" Target="https://example.invalid/" TargetMode="External"/>'
    '</Relationships>',
    "xl/workbook.xml": DECL + f'<workbook {NS} {MC}><fileVersion appName="xl" lastEdited="7" '
    'lowestEdited="7" rupBuild="27328"/><workbookPr defaultThemeVersion="166925"/>'
    '<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
    '<mc:Choice Requires="x15"><x15ac:absPath url="C:\\Users\\adviser\\" '
    'xmlns:x15ac="http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac"/></mc:Choice>'
    '</mc:AlternateContent><bookViews><workbookView xWindow="-110" yWindow="-110" windowWidth="19420" '
    'windowHeight="10420"/></bookViews><sheets><sheet name="Cells" sheetId="1" r:id="rId1"/>'
    '<sheet name="Chart1" sheetId="4" r:id="rId2"/><sheet name="Second" sheetId="2" r:id="rId3"/>'
    '<sheet name="Hidden" sheetId="3" state="hidden" r:id="rId4"/></sheets>'
    '<calcPr calcId="191029"/></workbook>',
    "xl/styles.xml": DECL + f'<styleSheet {NS} {MC}><numFmts count="3"><numFmt numFmtId="164" '
    'formatCode="d/mm/yyyy;@"/><numFmt numFmtId="165" formatCode="&quot;day&quot;\\ 0"/>'
    '<numFmt numFmtId="166" formatCode="[$-409]h:mm\\ AM/PM;@"/></numFmts>'
    '<fonts count="1" x14ac:knownFonts="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
    '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="7"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="22" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1">'
    '<alignment horizontal="left"/></xf></cellXfs>'
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    '<dxfs count="1"><dxf><numFmt numFmtId="14" formatCode="m/d/yyyy"/></dxf></dxfs></styleSheet>',
    # String 1 is rich text with a phonetic run; strings 0 and 2 are plain.
    "xl/sharedStrings.xml": DECL + f'<sst {NS} count="4" uniqueCount="4"><si><t>Text</t></si>'
    '<si><r><rPr><b/><sz val="11"/></rPr><t>Ünïcødé</t></r><r><t xml:space="preserve"> ☀</t></r>'
    '<rPh sb="0" eb="1"><t>yomi</t></rPh><phoneticPr fontId="1"/></si><si><t>far</t></si>'
    '<si><t>two_x000D_lines</t></si></sst>',
    "xl/worksheets/sheet1.xml": DECL + f'<worksheet {NS} {MC}><dimension ref="A1:ZZ3"/>'
    '<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>'
    '<sheetFormatPr defaultRowHeight="14.5" x14ac:dyDescent="0.35"/><sheetData>'
    '<row r="1" spans="1:8" x14ac:dyDescent="0.35"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>12.5</v></c>'
    '<c r="C1" s="1"><v>30682</v></c><c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#N/A</v></c>'
    '<c r="F1" s="4"/><c r="G1" s="2"><v>36585.25</v></c><c r="H1"><f>B1*2</f><v>25</v></c></row>'
    '<row r="2" spans="1:8" x14ac:dyDescent="0.35"><c r="A2" s="3"><v>73050</v></c>'
    '<c r="B2" s="4"><v>3.25</v></c><c r="C2" s="5"><v>0.25</v></c><c r="D2" s="6"><v>7</v></c>'
    '<c r="E2" t="s"><v>1</v></c><c r="F2" t="str"><f>A1&amp;"!"</f><v>Text!</v></c>'
    '<c r="G2" t="s"><v>3</v></c></row>'
    '<row r="3" spans="702:702" x14ac:dyDescent="0.35"><c r="ZZ3" t="s"><v>2</v></c></row>'
    '</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
    '</worksheet>',
    "xl/worksheets/sheet2.xml": DECL + f'<worksheet {NS}><sheetData><row r="1"><c r="A1"><v>2</v></c>'
    '</row></sheetData></worksheet>',
    "xl/worksheets/sheet3.xml": DECL + f'<worksheet {NS}><sheetData><row r="1"><c r="A1"><v>3</v></c>'
    '</row></sheetData></worksheet>',
    "xl/chartsheets/sheet1.xml": DECL + f'<chartsheet {NS}><sheetViews><sheetView workbookViewId="0"/>'
    '</sheetViews></chartsheet>',
}


def excel_cells(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in EXCEL_PARTS.items():
            z.writestr(name, text.encode("utf-8"))


if __name__ == "__main__":
    openpyxl_cells(os.path.join(HERE, "openpyxl_cells.xlsx"))
    openpyxl_1904(os.path.join(HERE, "openpyxl_1904.xlsx"))
    libreoffice_cells(os.path.join(HERE, "openpyxl_cells.xlsx"), os.path.join(HERE, "libreoffice_cells.xlsx"))
    excel_cells(os.path.join(HERE, "excel_cells.xlsx"))
