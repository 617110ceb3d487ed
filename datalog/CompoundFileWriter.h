#pragma once
// A compound document (version 3, 512-byte sectors) holding one stream, written front to back
// without seeking: the stream's size is given first, then its bytes, then Finish() adds the
// directory and the allocation tables. Streams shorter than 4096 bytes would belong in the
// mini stream; the caller pads them to 4096 bytes instead, as spreadsheet writers do.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace datalog {

class CompoundFileWriter {
public:
    static constexpr qint64 kMinimumStreamSize = 4096;

    // Writes the header at once. streamSize must be at least kMinimumStreamSize.
    CompoundFileWriter(QIODevice& out, const QString& streamName, qint64 streamSize);

    // Throws core::AppError when the device refuses the bytes or more than streamSize come.
    void Append(const char* data, qint64 size);
    // Pads the last sector, writes the directory and the tables. Throws core::AppError when
    // fewer bytes came than announced or the device refuses them.
    void Finish();

private:
    struct Layout {
        quint32 streamSectors = 0;
        quint32 directorySector = 0;
        quint32 fatSectors = 0;
        quint32 firstFatSector = 0;
        quint32 difatSectors = 0;
        quint32 firstDifatSector = 0;
    };
    static Layout Plan(qint64 streamSize);

    void Put(const QByteArray& bytes);
    QByteArray Header() const;
    QByteArray Directory() const;
    void WriteFat();
    void WriteDifat();

    QIODevice& m_out;
    QString m_streamName;
    qint64 m_streamSize;
    qint64 m_written = 0;
    Layout m_layout;
};

} // namespace datalog
