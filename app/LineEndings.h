#pragma once
// What a line break of TXT text becomes on the wire ("换行符"): the send pane and the command
// rows both send through SendStr, which converts with the main window's choice.
#include "core/TranslatedText.h"

#include <QString>
#include <QStringList>

namespace app {

// In the order of the list and of the stored index.
enum class LineEnding { CrLf = 0, Lf = 1, Cr = 2, None = 3 };

// The Windows program's pane sends CR LF.
inline constexpr LineEnding kDefaultLineEnding = LineEnding::CrLf;

inline constexpr core::TranslatedText kLineEndingLabel{"app::LineEndings",
                                                       QT_TRANSLATE_NOOP("app::LineEndings", "换行符：")};
inline constexpr core::TranslatedText kLineEndingHint{
    "app::LineEndings",
    QT_TRANSLATE_NOOP("app::LineEndings", "TXT模式下，发送区和指令窗口的文本中每个换行按此发送。")};
// The list's items, in the order of LineEnding.
QStringList LineEndingNames();

// A stored or listed index; anything outside the list gives the default.
LineEnding LineEndingFromIndex(int index);

// Every line break of the text (CR LF, a lone LF or a lone CR: text pasted from elsewhere may
// hold any of them) becomes the chosen ending; None drops it.
QString ConvertLineBreaks(const QString& text, LineEnding ending);

} // namespace app
