#!/bin/sh
# Refreshes the English translation's source file i18n/serialterm_en.ts from the program's texts
# (tr(), QCoreApplication::translate and QT_TRANSLATE_NOOP in the source folders): new texts come
# in as unfinished entries, texts gone from the sources leave. Translate the new entries
# afterwards (`/usr/lib/qt6/bin/linguist i18n/serialterm_en.ts`, or by hand in the file); the test
# translations_complete fails while any is left. An argument names another .ts file to refresh
# instead (the test refreshes a copy).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
ts=$(realpath "${1:-$root/i18n/serialterm_en.ts}")
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$root"
"$lupdate" -silent -no-obsolete -locations none -source-language zh_CN -target-language en \
    -extensions cpp,h -I . app commands comm core crc datalog generators monitor plot tools ui -ts "$ts"
