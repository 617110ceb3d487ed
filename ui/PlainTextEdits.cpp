#include "ui/PlainTextEdits.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace ui {
namespace {

bool HoldsALongWord(const QTextBlock& block) {
    if (block.length() - 1 <= kLongWordCharacters) // without its paragraph separator
        return false;
    const QString text = block.text();
    int word = 0;
    for (const QChar c : text) {
        word = c == QLatin1Char(' ') || c == QLatin1Char('\t') ? 0 : word + 1;
        if (word > kLongWordCharacters)
            return true;
    }
    return false;
}

// Only the blocks a change touched can have got a long word.
bool ChangeMadeALongWord(const QTextDocument& document, int position, int added) {
    for (QTextBlock block = document.findBlock(position);
         block.isValid() && block.position() <= position + added; block = block.next())
        if (HoldsALongWord(block))
            return true;
    return false;
}

bool HoldsALongWord(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (HoldsALongWord(block))
            return true;
    return false;
}

} // namespace

QString RawPlainText(const QPlainTextEdit& edit) {
    QString text = edit.document()->toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the beginning and end of a frame
        case 0xFDD1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

void WrapLongWordsAnywhere(QPlainTextEdit& edit) {
    const QTextOption::WrapMode usual = edit.wordWrapMode();
    // The document reports a change before its layout sees it, so a long word is laid out in
    // the cheap mode from the start.
    QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit,
                     [&edit, usual](int position, int /*removed*/, int added) {
                         const QTextDocument& document = *edit.document();
                         const bool anywhere = edit.wordWrapMode() == QTextOption::WrapAnywhere;
                         if (!anywhere && ChangeMadeALongWord(document, position, added))
                             edit.setWordWrapMode(QTextOption::WrapAnywhere);
                         else if (anywhere && !HoldsALongWord(document))
                             edit.setWordWrapMode(usual);
                     });
}

} // namespace ui
