#pragma once
// Settings files in the private-profile (INI) layout shared with the Windows program.
// One key at a time, straight to and from the file, nothing cached.
//  - Section and key names compare case-insensitively.
//  - A write replaces the value where the key stands, otherwise appends the key at the end
//    of its section; the file and the section are created when missing; every other line
//    stays as it was. The whole file is rewritten through a temporary file and a rename.
//  - Files are read as UTF-8 when valid, otherwise as GBK; written in GBK when every
//    character fits, otherwise in UTF-8.
//  - A read sees at most 2047 characters of a value.
//  - A write that cannot be done throws core::AppError "Unable to write to <path>". A file or
//    folder without any write permission bit is read-only for every user, root included.
#include <QString>

namespace core {

class ProfileStore {
public:
    explicit ProfileStore(QString filePath);

    const QString& filePath() const { return m_filePath; }

    // Blanks around the value and one pair of enclosing double quotes are dropped.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal or "0x"/"0X" hexadecimal; absent or not a whole number gives the fallback.
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // Any whole number other than 0 is true; absent or not a number gives the fallback.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;

    // Values with blanks at either end, or beginning and ending with a quotation mark, are
    // written inside one pair of double quotes so that reading gives them back exactly.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "1" or "0"

private:
    QString m_filePath;
};

} // namespace core
