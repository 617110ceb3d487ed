#!/bin/sh
# Refreshes the English translation's source file i18n/serialterm_en.ts from the program's texts:
# new texts come in as unfinished entries, texts gone from the sources leave. Translate the new
# entries afterwards (Qt Linguist: `linguist i18n/serialterm_en.ts`, or by hand in the file);
# the test translations_complete fails while any is left.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$root"
"$lupdate" -no-obsolete -locations none -source-language zh_CN -target-language en -extensions cpp,h -I . \
    app commands comm core crc datalog generators monitor tools ui -ts i18n/serialterm_en.ts
