#pragma once
// Settings files in the private-profile (INI) layout shared with the Windows program, read
// and written straight from and to the file, nothing cached. The layout and the encoding
// rules are core/ProfileText's.
//  - Every read reads the file; a missing or unreadable file reads as empty.
//  - Every write reads the file, changes its keys and replaces the whole file once, through a
//    temporary file that reaches the disk and a rename. A ProfileBatch writes several keys in
//    one such rewrite.
//  - A write that cannot be done throws core::AppError "Unable to write to <path>" and leaves
//    the file as it was. A file or folder without any write permission bit is read-only for
//    every user, root included.
#include <QString>
#include <vector>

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

    // One key, one rewrite. Values that reading would change (blanks at either end, enclosing
    // quotation marks) are stored inside one pair of double quotes.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "1" or "0"

private:
    QString m_filePath;
};

// Keys collected in order and written by Commit() in a single rewrite: the file is read once,
// every key changed as the single writes would, and the file replaced once. A batch that is
// never committed writes nothing.
class ProfileBatch {
public:
    explicit ProfileBatch(const ProfileStore& store);

    ProfileBatch& WriteString(const QString& section, const QString& key, const QString& value);
    ProfileBatch& WriteInteger(const QString& section, const QString& key, int value);
    ProfileBatch& WriteBool(const QString& section, const QString& key, bool value);

    // Throws core::AppError "Unable to write to <path>"; then no key is written.
    void Commit();

private:
    struct Change {
        QString section;
        QString key;
        QString value;
    };
    QString m_filePath;
    std::vector<Change> m_changes;
};

} // namespace core
