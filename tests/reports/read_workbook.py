# Prints what a workbook holds: its sheet names in order, its styles, its
# texts and the number of rows of each sheet.
import re
import sys
import zipfile

z = zipfile.ZipFile(sys.argv[1])
print('SHEETS', '|'.join(re.findall(r'<sheet name="([^"]+)"', z.read('xl/workbook.xml').decode())))
print('STYLES', z.read('xl/styles.xml').decode())
shared = z.read('xl/sharedStrings.xml').decode() if 'xl/sharedStrings.xml' in z.namelist() else ''
print('STRINGS', '|'.join(re.findall(r'<t[^>]*>([^<]*)</t>', shared)))
for n in sorted(x for x in z.namelist() if x.startswith('xl/worksheets/sheet')):
    print('SHEET', n, z.read(n).decode().count('<row '))
