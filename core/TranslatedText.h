#pragma once
// A user-visible constant. Constants are made before main() installs the translator, so they
// keep their Chinese source text and are translated each time they are read. Declare one as
//   inline constexpr core::TranslatedText kName{"context", QT_TRANSLATE_NOOP("context", "源文本")};
// (the same context twice: lupdate reads the second, the program the first).
#include <QCoreApplication>
#include <QString>
#include <utility>

namespace core {

struct TranslatedText {
    const char* context;
    const char* source;

    QString text() const { return QCoreApplication::translate(context, source); }
    // Read where a QString is wanted, it is the text in the chosen language.
    operator QString() const { return text(); }
    template <typename... Args> QString arg(Args&&... args) const {
        return text().arg(std::forward<Args>(args)...);
    }
};

} // namespace core
