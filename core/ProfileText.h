#pragma once
// The text of one settings or command-set file in the private-profile (INI) layout shared
// with the Windows program, held in memory between reading the file and writing it back.
//  - Section and key names compare case-insensitively; the first section of a name counts,
//    and within it the first line of a key.
//  - Setting a value replaces it where the key stands, otherwise appends the key after the
//    last non-blank line of its section; a missing section is added at the end. Every other
//    line keeps its bytes, line end included; new lines take the file's first line end
//    (CR LF in a new file).
//  - The bytes are read and written by the rules of crc/FileEncoding.h.
//  - A read sees at most 2047 characters of a value.
#include "crc/FileEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace core {

class ProfileText {
public:
    ProfileText() = default; // a file that does not exist yet
    explicit ProfileText(QByteArrayView fileBytes);

    // Blanks around the value and one pair of enclosing double quotes are dropped; nullopt
    // when the section or the key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // Values with blanks at either end, or beginning and ending with a quotation mark, are
    // stored inside one pair of double quotes so that reading gives them back exactly. A line
    // break would split the entry: each becomes a blank.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // The file to write.
    QByteArray FileBytes() const;

private:
    struct Line {
        QByteArray raw; // the line's bytes as they stand in the file, without its line end
        QByteArray end; // "\r\n", "\n", or "" for a last line without one
        QString text;   // the decoded line
        bool edited = false;
    };
    struct Location {
        std::optional<std::size_t> section; // index of the section's header line
        std::optional<std::size_t> key;     // index of the key's line
        std::size_t lastContent = 0;        // last non-blank line of the section
    };

    Location Find(const QString& section, const QString& key) const;
    QByteArray LineEnd() const;
    std::optional<QByteArray> Render(crc::FileEncoding encoding) const;

    std::vector<Line> m_lines;
    crc::FileEncoding m_encoding = crc::FileEncoding::Gbk; // of the raw bytes
};

} // namespace core
