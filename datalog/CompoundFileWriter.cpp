/*
 * Writes a compound document that holds a single stream. The layout is a header sector, the
 * stream's bytes from sector 0, zero padding to a whole sector, one directory sector, then the
 * allocation-table sectors and any sectors that list them. Plan fixes every sector number from the
 * stream size alone, so the header can name table sectors before they exist. The caller must
 * Append exactly the announced number of bytes and then call Finish. Append throws on excess, and
 * Finish throws on a shortfall.
 */
#include "datalog/CompoundFileWriter.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

namespace datalog {

namespace {

constexpr qint64 kSectorSize = 512;
constexpr quint32 kEntriesPerSector = kSectorSize / 4;
constexpr quint32 kHeaderDifatEntries = 109;
// This leaves 127 slots for FAT sector numbers.
constexpr quint32 kDifatEntriesPerSector = kEntriesPerSector - 1; // the last one chains on
constexpr int kDirectoryEntrySize = 128;

constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kNoStream = 0xFFFFFFFF;

void PutU16(QByteArray& bytes, qsizetype at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}
void PutU32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

quint32 DifatSectorsFor(quint32 fatSectors) {
    // Past the 109 that the header lists, FAT sectors need DIFAT sectors, rounded up: 110 through
    // 236 FAT sectors need one, and 237 need two.
    return fatSectors <= kHeaderDifatEntries
               ? 0
               : (fatSectors - kHeaderDifatEntries + kDifatEntriesPerSector - 1) / kDifatEntriesPerSector;
}

// The class identifier spreadsheet files carry on their root entry.
const char kWorkbookClassId[16] = {0x20,       0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   char(0xC0), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum class EntryType : quint8 { Stream = 2, Root = 5 };

QByteArray DirectoryEntry(const QString& name, EntryType type, quint32 child, quint32 startSector,
                          quint32 size, bool workbookClass) {
    QByteArray entry(kDirectoryEntrySize, '\0');
    const QString clipped = name.left(31);
    for (qsizetype i = 0; i < clipped.size(); ++i)
        PutU16(entry, i * 2, clipped.at(i).unicode());
    // The length counts bytes including the terminating zero: "Workbook" gives (8 + 1) * 2 = 18.
    // The entry starts zeroed and at most 31 units are written, so the terminator is already in
    // place.
    PutU16(entry, 64, quint16((clipped.size() + 1) * 2));
    entry[66] = char(type);
    entry[67] = 1; // black
    PutU32(entry, 68, kNoStream);
    PutU32(entry, 72, kNoStream);
    PutU32(entry, 76, child);
    if (workbookClass)
        std::copy(std::begin(kWorkbookClassId), std::end(kWorkbookClassId), entry.begin() + 80);
    PutU32(entry, 116, startSector);
    PutU32(entry, 120, size);
    return entry;
}

QByteArray EmptyDirectoryEntry() {
    QByteArray entry(kDirectoryEntrySize, '\0');
    PutU32(entry, 68, kNoStream);
    PutU32(entry, 72, kNoStream);
    PutU32(entry, 76, kNoStream);
    return entry;
}

} // namespace

CompoundFileWriter::Layout CompoundFileWriter::Plan(qint64 streamSize) {
    Layout layout;
    // Example: a 4096-byte stream takes sectors 0 to 7, the directory takes sector 8, and the FAT
    // starts at 9.
    layout.streamSectors = quint32((streamSize + kSectorSize - 1) / kSectorSize);
    layout.directorySector = layout.streamSectors;
    const quint32 used = layout.streamSectors + 1;
    // The tables list their own sectors too: grow until every sector has its entry.
    quint32 fat = 1;
    // The FAT must cover the stream, the directory, its own sectors and the DIFAT sectors it
    // needs. Adding a FAT sector can add a DIFAT sector, hence the loop. In the 4096-byte example,
    // one FAT sector of 128 entries is enough.
    while (quint64(fat) * kEntriesPerSector < quint64(used) + fat + DifatSectorsFor(fat))
        ++fat;
    layout.fatSectors = fat;
    layout.firstFatSector = used;
    layout.difatSectors = DifatSectorsFor(fat);
    layout.firstDifatSector = layout.difatSectors ? used + fat : kEndOfChain;
    return layout;
}

CompoundFileWriter::CompoundFileWriter(QIODevice& out, const QString& streamName, qint64 streamSize)
    : m_out(out), m_streamName(streamName), m_streamSize(streamSize), m_layout(Plan(streamSize)) {
    if (streamSize < kMinimumStreamSize || streamSize > qint64(0x7FFFFFFF))
        throw core::AppError(QCoreApplication::translate("datalog::CompoundFileWriter",
                                                         "工作簿大小 %1 字节超出 Excel 97-2003 文件的范围。")
                                 .arg(streamSize));
    // The stream's first byte follows the header directly, in sector 0.
    Put(Header());
}

void CompoundFileWriter::Put(const QByteArray& bytes) {
    if (m_out.write(bytes) != bytes.size())
        throw core::AppError(m_out.errorString());
}

void CompoundFileWriter::Append(const char* data, qint64 size) {
    if (m_written + size > m_streamSize)
        throw core::AppError(
            QCoreApplication::translate("datalog::CompoundFileWriter", "工作簿数据超出预计大小。"));
    if (m_out.write(data, size) != size)
        throw core::AppError(m_out.errorString());
    m_written += size;
}

void CompoundFileWriter::Finish() {
    if (m_written != m_streamSize)
        throw core::AppError(
            QCoreApplication::translate("datalog::CompoundFileWriter", "工作簿数据少于预计大小。"));
    const qint64 tail = m_streamSize % kSectorSize;
    // Example: a 5000-byte stream ends 392 bytes into its tenth sector, so 120 zero bytes complete
    // that sector.
    if (tail)
        Put(QByteArray(kSectorSize - tail, '\0'));
    Put(Directory());
    WriteFat();
    WriteDifat();
}

QByteArray CompoundFileWriter::Header() const {
    QByteArray header(kSectorSize, '\0');
    const char signature[8] = {char(0xD0), char(0xCF), 0x11, char(0xE0),
                               char(0xA1), char(0xB1), 0x1A, char(0xE1)};
    std::copy(std::begin(signature), std::end(signature), header.begin());
    PutU16(header, 24, 0x003E); // minor version
    PutU16(header, 26, 0x0003); // major version: 512-byte sectors
    PutU16(header, 28, 0xFFFE); // little-endian
    PutU16(header, 30, 9);      // sector size 2^9
    PutU16(header, 32, 6);      // mini sector size 2^6
    PutU32(header, 44, m_layout.fatSectors);
    PutU32(header, 48, m_layout.directorySector);
    // Streams below this cut-off would belong in the mini stream, so the stream is never announced
    // smaller.
    PutU32(header, 56, quint32(kMinimumStreamSize)); // mini stream cut-off
    PutU32(header, 60, kEndOfChain);                 // no mini allocation table
    PutU32(header, 68, m_layout.firstDifatSector);
    PutU32(header, 72, m_layout.difatSectors);
    for (quint32 i = 0; i < kHeaderDifatEntries; ++i)
        PutU32(header, 76 + i * 4, i < m_layout.fatSectors ? m_layout.firstFatSector + i : kFreeSector);
    return header;
}

QByteArray CompoundFileWriter::Directory() const {
    QByteArray sector =
        DirectoryEntry(QStringLiteral("Root Entry"), EntryType::Root, 1, kEndOfChain, 0, true);
    sector += DirectoryEntry(m_streamName, EntryType::Stream, kNoStream, 0, quint32(m_streamSize), false);
    // A sector holds four 128-byte entries, so the last two stay empty.
    while (sector.size() < kSectorSize)
        sector += EmptyDirectoryEntry();
    return sector;
}

void CompoundFileWriter::WriteFat() {
    const quint32 lastStreamSector = m_layout.streamSectors - 1;
    const quint32 fatEnd = m_layout.firstFatSector + m_layout.fatSectors;
    const quint32 difatEnd = fatEnd + m_layout.difatSectors;
    QByteArray sector(kSectorSize, '\0');
    for (quint32 first = 0; first < m_layout.fatSectors * kEntriesPerSector; first += kEntriesPerSector) {
        for (quint32 i = 0; i < kEntriesPerSector; ++i) {
            const quint32 index = first + i;
            quint32 next = kFreeSector;
            // Stream sectors chain to the next until the last one, which ends its chain like the
            // directory sector. FAT and DIFAT sectors get their own markers, and everything else
            // is free.
            if (index < lastStreamSector)
                next = index + 1;
            else if (index == lastStreamSector || index == m_layout.directorySector)
                next = kEndOfChain;
            else if (index >= m_layout.firstFatSector && index < fatEnd)
                next = kFatSector;
            else if (index >= fatEnd && index < difatEnd)
                next = kDifatSector;
            PutU32(sector, i * 4, next);
        }
        Put(sector);
    }
}

void CompoundFileWriter::WriteDifat() {
    quint32 listed = kHeaderDifatEntries;
    for (quint32 d = 0; d < m_layout.difatSectors; ++d) {
        QByteArray sector(kSectorSize, '\0');
        for (quint32 i = 0; i < kDifatEntriesPerSector; ++i, ++listed)
            PutU32(sector, i * 4,
                   listed < m_layout.fatSectors ? m_layout.firstFatSector + listed : kFreeSector);
        const bool last = d + 1 == m_layout.difatSectors;
        // The last slot links to the next DIFAT sector, which Plan placed straight after this one,
        // or ends the chain.
        PutU32(sector, kDifatEntriesPerSector * 4, last ? kEndOfChain : m_layout.firstDifatSector + d + 1);
        Put(sector);
    }
}

} // namespace datalog
