#!/usr/bin/python3
"""Checks the English translation against the sources: refreshes a copy of the .ts file with
scripts/update-translations.sh (so a text added to the sources without a translation shows up),
then fails on every entry left unfinished or empty, and on translations that lose a placeholder
(%1), a menu accelerator (&) or a line break the source text has at its start or end.

Usage: check-translations.py [path/to/serialterm_en.ts]   (LUPDATE names lupdate if not in Qt's place)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLACEHOLDER = re.compile(r"%(\d+)")
ACCELERATOR = re.compile(r"&(?!&)\S")


def problems_of(context, source, translation):
    where = "%s: %r" % (context, source)
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
        return ["%s is not translated" % where]
    text = translation.text or ""
    if not text.strip():
        return ["%s has an empty translation" % where]
    found = []
    if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
        found.append("%s: the translation %r has other placeholders" % (where, text))
    if bool(ACCELERATOR.search(source)) != bool(ACCELERATOR.search(text)):
        found.append("%s: the translation %r keeps no accelerator (&)" % (where, text))
    for edge, test in (("start", str.startswith), ("end", str.endswith)):
        if test(source, "\n") != test(text, "\n"):
            found.append("%s: the translation %r differs in its line break at the %s" % (where, text, edge))
    return found


def check(ts_path):
    found = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found += problems_of(name, message.findtext("source") or "", message.find("translation"))
    return found


def main():
    ts_file = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "i18n", "serialterm_en.ts")
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(ts_file))
        shutil.copyfile(ts_file, copy)
        subprocess.run([os.path.join(ROOT, "scripts", "update-translations.sh"), copy], check=True)
        found = check(copy)
    for problem in found:
        print(problem)
    if found:
        print("%d translation problem(s): run scripts/update-translations.sh and translate the "
              "entries in %s" % (len(found), os.path.relpath(ts_file, ROOT)))
        return 1
    print("every text has its translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
