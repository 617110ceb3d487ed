#include "app/DataFiles.h"

#include "core/Errors.h"
#include "core/WriteBits.h"
#include "crc/FileEncoding.h"
#include "crc/TextCodec.h"
#include "monitor/MonitorEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace app {

QString DataFolder(const QString& documentsFolder, DataFileKind kind) {
    return QDir(documentsFolder)
        .filePath(kind == DataFileKind::Received ? QStringLiteral("Vornic/RX") : QStringLiteral("Vornic/TX"));
}

QString DataFilePath(const QString& folder, DataFileKind kind, const QString& fileStamp) {
    const QString prefix = kind == DataFileKind::Received ? QStringLiteral("RX") : QStringLiteral("TX");
    return QDir(folder).filePath(prefix + fileStamp + QStringLiteral(".txt"));
}

namespace {

// In the locale's character set, as ever, while it holds every character; otherwise (a C locale,
// or an emoji on a GBK desktop) UTF-8 behind its byte-order mark, so no character becomes "?".
QByteArray EncodeKeepingEveryCharacter(const QString& text) {
    QByteArray bytes = crc::EncodeAnsi(text);
    if (crc::DecodeAnsi(bytes) == text)
        return bytes;
    return crc::kUtf8Bom.toByteArray() + text.toUtf8();
}

} // namespace

QByteArray DataFileContent(const QString& paneText, qint64 droppedEntries) {
    const QString crlf = QStringLiteral("\r\n");
    const QString notice =
        droppedEntries > 0 ? monitor::DroppedEntriesNotice(droppedEntries) + crlf : QString();
    return EncodeKeepingEveryCharacter(notice + paneText.split(QLatin1Char('\n')).join(crlf) + crlf);
}

void EnsureFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw core::AppError(QCoreApplication::translate("app::DataFiles", "无法创建文件夹“%1”。")
                                 .arg(QDir::toNativeSeparators(folder)));
}

void WriteDataFile(const QString& path, const QByteArray& content) {
    const QFileInfo target(path);
    EnsureFolder(target.absolutePath());
    // The write-bits rule; anything else that stands in the way QSaveFile names below.
    const core::WriteBlock block = core::writeBlockAt(path);
    if (block == core::WriteBlock::ReadOnlyFolder || block == core::WriteBlock::ReadOnlyFile)
        throw core::AppError(QCoreApplication::translate("app::DataFiles", "无法保存文件“%1”：没有写入权限。")
                                 .arg(QDir::toNativeSeparators(path)));
    QSaveFile file(path);
    // The whole content goes to a temporary file that replaces the old one only when complete.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw core::AppError(QCoreApplication::translate("app::DataFiles", "无法保存文件“%1”：%2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace app
