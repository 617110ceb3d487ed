#pragma once
// The monitor pane saved into text files under the Documents folder: "RX" or "TX" + the
// 17-digit stamp + ".txt" in "Vornic/RX" or "Vornic/TX".
#include <QByteArray>
#include <QString>

namespace app {

enum class DataFileKind { Received, Sent };

// Documents folder + "/Vornic/RX" or "/Vornic/TX".
QString DataFolder(const QString& documentsFolder, DataFileKind kind);
// The file in that folder for a stamp: "RX20210302003005123.txt".
QString DataFilePath(const QString& folder, DataFileKind kind, const QString& fileStamp);
// The pane's lines joined by CR LF, one more CR LF at the end, in the locale's character set
// without a byte-order mark. When the pane's bounds dropped entries, the line that says how
// many comes first, as it does in the pane.
QByteArray DataFileContent(const QString& paneText, qint64 droppedEntries = 0);

// Creates the missing folders and writes the file whole, replacing one of the same name.
// On failure throws core::AppError naming the file; no partial file is left behind.
void WriteDataFile(const QString& path, const QByteArray& content);
// Creates the folder when missing; throws core::AppError naming it when that fails.
void EnsureFolder(const QString& folder);

} // namespace app
