#!/usr/bin/python3
"""Checks the English translation against the sources. Fails on
- a Chinese string literal in the source folders that is not marked for translation (tr,
  QCoreApplication::translate, QT_TR_NOOP, QT_TRANSLATE_NOOP) and whose line (or the line before)
  does not say "not translated" in a comment (a font name, a name written to files);
- any entry of the .ts file left unfinished or empty once a copy of it is refreshed with
  scripts/update-translations.sh (so a text added to the sources without a translation shows up);
- a translation that loses a placeholder (%1), a menu accelerator (&) or a line break the source
  text has at its start or end.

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
SOURCE_FOLDERS = ("app", "commands", "comm", "core", "crc", "datalog", "generators", "monitor", "plot", "tools", "ui")
PLACEHOLDER = re.compile(r"%(\d+)")
ACCELERATOR = re.compile(r"&(?!&)\S")


CHINESE = re.compile("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|[()]|\w+', re.S)
MARKING_CALLS = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3"}


def unmarked_literals(path):
    """The Chinese string literals of a C++ file outside the marking calls, as (line, literal)."""
    text = open(path, encoding="utf-8").read()
    lines = text.split("\n")
    found = []
    depth = 0  # parentheses open since the innermost marking call began
    inside = []  # the depths at which marking calls opened
    previous = None
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if token.startswith("//") or token.startswith("/*"):
            continue
        if token == "(":
            depth += 1
            if previous in MARKING_CALLS:
                inside.append(depth)
        elif token == ")":
            if inside and inside[-1] == depth:
                inside.pop()
            depth -= 1
        elif token.startswith('"') and CHINESE.search(token) and not inside:
            line = text.count("\n", 0, match.start()) + 1
            context = lines[line - 1] + (lines[line - 2] if line > 1 else "")
            if "not translated" not in context:
                found.append((line, token))
        previous = token
    return found


def unmarked_texts():
    found = []
    for folder in SOURCE_FOLDERS:
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(ROOT, folder, name)
                for line, literal in unmarked_literals(path):
                    found.append("%s/%s:%d: %s is not marked for translation" % (folder, name, line, literal))
    return found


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
        found = unmarked_texts() + check(copy)
    for problem in found:
        print(problem)
    if found:
        print("%d translation problem(s): mark the texts for translation (README, For contributors), run "
              "scripts/update-translations.sh and translate the entries in %s"
              % (len(found), os.path.relpath(ts_file, ROOT)))
        return 1
    print("every text has its translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
