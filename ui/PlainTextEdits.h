#pragma once
// What a pane of typed commands (a QPlainTextEdit) needs beyond what Qt gives: its text exactly
// as typed, and line wrapping whose cost stays in proportion to a long line.
#include <QString>

class QPlainTextEdit;

namespace ui {

// The text as typed. toPlainText() turns a no-break space into a blank, so a command would
// pass checks that the same text in a line edit fails; only the paragraph and line separators
// become "\n" here.
QString RawPlainText(const QPlainTextEdit& edit);

// A word (a run of characters without a blank or a tab) longer than this many characters is
// wrapped anywhere.
inline constexpr int kLongWordCharacters = 4096;

// Wraps the edit's lines at word boundaries as before, but anywhere while it holds a word
// longer than kLongWordCharacters. Breaking at word boundaries searches such a word to its end
// for every screen line, which costs the square of its length: a pasted 1 MB hex dump without
// blanks held the window for minutes. A word that long is broken anywhere in either mode; only
// the other lines may break differently while it stands. What the edit holds stays as it is.
void WrapLongWordsAnywhere(QPlainTextEdit& edit);

} // namespace ui
