/*
 * Turns an export table into a BIFF8 workbook stream inside a compound file. The constructor
 * interns every text into a shared-string list and counts references, cut texts and each sheet's
 * cell-record bytes. Write first runs the globals and the shared-string table through a sink that
 * only counts, so every sheet's start offset is known before the globals that carry those offsets
 * are written for real. The second pass goes through a buffered sink into CompoundFileWriter, and
 * each sheet's start is checked against the plan. The sheets consume the text-cell indices in the
 * same row order in which they were collected.
 */
#include "datalog/BiffWorkbookWriter.h"

#include "core/Errors.h"
#include "datalog/CompoundFileWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>

namespace datalog {

// Where records go: counted only (to learn sizes and offsets first) or written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    void Write(const char* data, qsizetype size) {
        Put(data, size);
        // The position advances for every byte, whether or not the sink keeps it; this lets a
        // counting pass predict offsets.
        m_position += size;
    }
    qint64 Position() const { return m_position; }

private:
    virtual void Put(const char* data, qsizetype size) = 0;
    qint64 m_position = 0;
};

namespace {

// Record types.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kInterfaceHdr = 0x00E1;
constexpr quint16 kMms = 0x00C1;
constexpr quint16 kInterfaceEnd = 0x00E2;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kDate1904 = 0x0022;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabelSst = 0x00FD;

// This caps the data of one record; the shared-string table splits into CONTINUE records at this
// size.
constexpr qsizetype kMaxRecordData = 8224;
constexpr quint16 kBofWorkbook = 0x0005;
constexpr quint16 kBofWorksheet = 0x0010;
constexpr quint16 kUtf16CodePage = 1200;
constexpr quint16 kDefaultCellXf = 15; // the first cell format after the 15 style formats
constexpr int kStyleXfCount = 15;
constexpr int kFontCount = 4;
// Four header bytes plus row, column and format (six bytes) and the eight-byte value. SheetSize
// relies on these sizes matching what WriteNumber and WriteLabelSst emit.
constexpr qint64 kNumberRecordSize = 4 + 14;
// The header plus row, column, format and a four-byte string index.
constexpr qint64 kLabelSstRecordSize = 4 + 10;
constexpr qsizetype kProgressInterval = 1024;

class CountingSink final : public ByteSink {
    void Put(const char*, qsizetype) override {}
};

class FileSink final : public ByteSink {
public:
    explicit FileSink(CompoundFileWriter& file) : m_file(file) { m_buffer.reserve(kFlushSize); }
    void Flush() {
        // The compound file throws if the total goes past the planned stream size. Write calls
        // this once more at the end for the remainder.
        m_file.Append(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }

private:
    static constexpr qsizetype kFlushSize = 1 << 16;
    void Put(const char* data, qsizetype size) override {
        m_buffer.append(data, size);
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }
    CompoundFileWriter& m_file;
    QByteArray m_buffer;
};

// Little-endian record data.
class Data {
public:
    Data& U8(quint8 value) { return Raw(&value, 1); }
    Data& U16(quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        return Raw(bytes, 2);
    }
    Data& U32(quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        return Raw(bytes, 4);
    }
    Data& F64(double value) {
        char bytes[8];
        qToLittleEndian(value, bytes);
        return Raw(bytes, 8);
    }
    Data& Zeros(int count) {
        m_bytes.append(count, '\0');
        return *this;
    }
    // A short Unicode string: one-byte length, flag byte, characters.
    Data& ShortString(const QString& text) {
        // Flag 1 marks two-byte characters, which is how every character here is written.
        U8(quint8(text.size()));
        U8(1);
        for (QChar c : text)
            U16(c.unicode());
        return *this;
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    Data& Raw(const void* data, qsizetype size) {
        m_bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    QByteArray m_bytes;
};

void WriteRecord(ByteSink& sink, quint16 type, const char* data, qsizetype size) {
    char header[4];
    qToLittleEndian(type, header);
    // The size is stored in 16 bits; callers keep record data at or below kMaxRecordData.
    qToLittleEndian(quint16(size), header + 2);
    sink.Write(header, 4);
    if (size)
        sink.Write(data, size);
}

void WriteRecord(ByteSink& sink, quint16 type, const Data& data) {
    WriteRecord(sink, type, data.Bytes().constData(), data.Bytes().size());
}

Data Bof(quint16 kind) {
    // Sixteen data bytes, matching the 4 + 16 that SheetSize counts for a sheet's BOF.
    return std::move(Data().U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
}

void WriteNumber(ByteSink& sink, quint16 row, quint16 column, double value) {
    // Header and data are laid out in one buffer and go out in one Write, since this runs once per
    // cell.
    char record[kNumberRecordSize];
    qToLittleEndian(kNumber, record);
    qToLittleEndian(quint16(14), record + 2);
    qToLittleEndian(row, record + 4);
    qToLittleEndian(column, record + 6);
    qToLittleEndian(kDefaultCellXf, record + 8);
    qToLittleEndian(value, record + 10);
    sink.Write(record, sizeof record);
}

void WriteLabelSst(ByteSink& sink, quint16 row, quint16 column, quint32 stringIndex) {
    char record[kLabelSstRecordSize];
    qToLittleEndian(kLabelSst, record);
    qToLittleEndian(quint16(10), record + 2);
    qToLittleEndian(row, record + 4);
    qToLittleEndian(column, record + 6);
    qToLittleEndian(kDefaultCellXf, record + 8);
    qToLittleEndian(stringIndex, record + 10);
    sink.Write(record, sizeof record);
}

bool NeedsTwoBytes(const QString& text) {
    // A single character above 0xFF makes the whole string two bytes per character: "abc" takes
    // three bytes, while "a中" takes four.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// The shared-string table: an SST record and as many CONTINUE records as the texts need.
// A string's length and flag never straddle two records; its characters may, and the
// CONTINUE record then begins with the flag byte again.
class SstRecords {
public:
    explicit SstRecords(ByteSink& sink) : m_sink(sink) { m_record.reserve(kMaxRecordData); }

    void Begin(quint32 totalReferences, quint32 uniqueCount) {
        Data counts;
        counts.U32(totalReferences).U32(uniqueCount);
        m_record.append(counts.Bytes());
    }

    // Returns where the string starts: its stream offset and its offset in its record.
    std::pair<qint64, quint16> Add(const QString& text) {
        const bool wide = NeedsTwoBytes(text);
        const qsizetype charSize = wide ? 2 : 1;
        // This is two length bytes and the flag, plus the first character if there is one, so a
        // header never ends a record alone. Example: with 4 bytes of room, a non-empty wide string
        // needs 5 and starts a new CONTINUE record.
        const qsizetype headerSize = 3 + (text.isEmpty() ? 0 : charSize);
        if (Room() < headerSize)
            Flush();
        // The current record is not written yet, so the sink position is where that record will
        // start. The string begins after the record's four-byte header and the bytes already
        // gathered.
        const qsizetype inRecord = 4 + m_record.size();
        const std::pair<qint64, quint16> start{m_sink.Position() + inRecord, quint16(inRecord)};
        Data header;
        header.U16(quint16(text.size())).U8(wide ? 1 : 0);
        m_record.append(header.Bytes());
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype fits = Room() / charSize;
            // A full record, or one with a single byte left when characters are wide, is flushed.
            // The new CONTINUE record repeats the flag before the remaining characters.
            if (fits == 0) {
                Flush();
                m_record.append(char(wide ? 1 : 0));
                fits = Room() / charSize;
            }
            const qsizetype count = std::min(fits, text.size() - done);
            AppendCharacters(text, done, count, wide);
            done += count;
        }
        return start;
    }

    void End() { Flush(); }

private:
    qsizetype Room() const { return kMaxRecordData - m_record.size(); }

    void Flush() {
        // The first flush writes the SST record; every later flush writes a CONTINUE record.
        WriteRecord(m_sink, m_type, m_record.constData(), m_record.size());
        m_record.clear();
        m_type = kContinue;
    }

    void AppendCharacters(const QString& text, qsizetype from, qsizetype count, bool wide) {
        const qsizetype at = m_record.size();
        if (wide) {
            m_record.resize(at + count * 2);
            // Wide strings copy their UTF-16 units as little-endian pairs. Narrow strings keep one
            // byte each, and no bits are lost because NeedsTwoBytes found no unit above 0xFF.
            qToLittleEndian<quint16>(text.utf16() + from, count, m_record.data() + at);
        } else {
            m_record.resize(at + count);
            char* out = m_record.data() + at;
            for (qsizetype i = 0; i < count; ++i)
                out[i] = char(text.at(from + i).unicode());
        }
    }

    ByteSink& m_sink;
    QByteArray m_record;
    quint16 m_type = kSst;
};

QString CutToCell(const QString& text, bool& cut) {
    cut = text.size() > BiffWorkbookWriter::kMaxCellCharacters;
    if (!cut)
        return text;
    qsizetype length = BiffWorkbookWriter::kMaxCellCharacters;
    // Example: when unit 32767 is the first half of a surrogate pair, the text is cut to 32766
    // units.
    if (text.at(length - 1).isHighSurrogate())
        --length; // never split a character in two
    return text.left(length);
}

} // namespace

BiffWorkbookWriter::BiffWorkbookWriter(const ExportTable& table, ExportProgress progress)
    : m_table(table), m_progress(std::move(progress)) {
    // Row 0 of each sheet is the header, so a sheet holds 65535 data rows. 65535 rows give one
    // sheet, 65536 give two, and an empty table still gets one.
    const qsizetype dataRowsPerSheet = kRowsPerSheet - 1;
    m_sheetCount =
        int(std::max<qsizetype>(1, (qsizetype(table.rows.size()) + dataRowsPerSheet - 1) / dataRowsPerSheet));
    CollectStrings();
}

qsizetype BiffWorkbookWriter::FirstRowOfSheet(int sheet) const {
    return qsizetype(sheet) * (kRowsPerSheet - 1);
}

qsizetype BiffWorkbookWriter::RowsOfSheet(int sheet) const {
    // The last sheet takes the remainder: with 70000 rows, sheet 1 starts at 65535 and holds 4465.
    return std::min<qsizetype>(kRowsPerSheet - 1, qsizetype(m_table.rows.size()) - FirstRowOfSheet(sheet));
}

quint32 BiffWorkbookWriter::Intern(const QString& text) {
    // Every use counts as a reference, even for a known text. Duplicates are matched on the cut
    // text, so texts that differ only past the limit share one entry.
    ++m_sstReferences;
    bool cut = false;
    const QString cell = CutToCell(text, cut);
    m_cutCells += cut ? 1 : 0;
    const auto found = m_stringIndex.constFind(cell);
    if (found != m_stringIndex.constEnd())
        return found.value();
    const auto index = quint32(m_strings.size());
    m_strings.push_back(cell);
    m_stringIndex.insert(cell, index);
    return index;
}

void BiffWorkbookWriter::CollectStrings() {
    for (const QString& name : m_table.header)
        m_headerIndices.push_back(Intern(name));
    // Header texts are interned once but written on every sheet, so their references and cuts are
    // added again for each further sheet.
    const int cutInHeader = m_cutCells;
    m_sstReferences += quint32(m_headerIndices.size()) * quint32(m_sheetCount - 1);
    m_cutCells += cutInHeader * (m_sheetCount - 1);

    m_sheetCellBytes.assign(m_sheetCount, 0);
    for (qsizetype r = 0; r < qsizetype(m_table.rows.size()); ++r) {
        qint64& bytes = m_sheetCellBytes[r / (kRowsPerSheet - 1)];
        for (const CellValue& cell : m_table.rows[r]) {
            if (const auto* text = std::get_if<QString>(&cell)) {
                m_cellIndices.push_back(Intern(*text));
                bytes += kLabelSstRecordSize;
            } else if (std::holds_alternative<double>(cell)) {
                bytes += kNumberRecordSize;
            }
        }
        Tick(r);
    }
    // A bucket holds at least eight strings and grows so there are about 128 buckets at most:
    // 10000 strings give 1 + 78 = 79.
    m_bucketSize = quint16(std::max<qsizetype>(8, 1 + qsizetype(m_strings.size()) / 128));
}

void BiffWorkbookWriter::Tick(qsizetype counter) {
    // This fires at counter 0 and at every 1024th count after it.
    if (m_progress && counter % kProgressInterval == 0)
        m_progress();
}

qint64 BiffWorkbookWriter::SheetSize(int sheet) const {
    // The data sizes are BOF 16, DIMENSIONS 14 (two 32-bit and three 16-bit fields) and WINDOW2
    // 18. They must follow any change to WriteSheet's records, or the planned offsets stop
    // matching.
    const qint64 bof = 4 + 16, dimensions = 4 + 14, window2 = 4 + 18, eof = 4;
    return bof + dimensions + qint64(m_headerIndices.size()) * kLabelSstRecordSize + m_sheetCellBytes[sheet] +
           window2 + eof;
}

qint64 BiffWorkbookWriter::ExtSstSize() const {
    // There is one bucket per m_bucketSize strings, rounded up, as WriteSst records them: 20
    // strings in buckets of 8 give 3 buckets.
    const qint64 buckets = (qint64(m_strings.size()) + m_bucketSize - 1) / m_bucketSize;
    return 4 + 2 + 8 * buckets;
}

void BiffWorkbookWriter::Write(QIODevice& out) {
    const std::vector<qint64> placeholder(m_sheetCount, 0);
    CountingSink globalsCount;
    // Offsets are fixed 32-bit fields, so zeros give the same globals size as the real values.
    WriteGlobals(globalsCount, placeholder);
    CountingSink sstCount;
    const qint64 sstSize = WriteSst(sstCount);

    std::vector<qint64> sheetOffsets;
    // The extra 4 bytes are the EOF record that closes the globals.
    qint64 offset = globalsCount.Position() + sstSize + ExtSstSize() + 4;
    for (int sheet = 0; sheet < m_sheetCount; ++sheet) {
        sheetOffsets.push_back(offset);
        offset += SheetSize(sheet);
    }
    // The stream is never announced below the mini stream cut-off that CompoundFileWriter writes;
    // the padding below fills the gap.
    const qint64 streamSize = std::max(offset, CompoundFileWriter::kMinimumStreamSize);

    CompoundFileWriter file(out, QStringLiteral("Workbook"), streamSize);
    FileSink sink(file);
    WriteGlobals(sink, sheetOffsets);
    // This pass refills m_buckets with true stream offsets. The counting pass started at position
    // 0, so its offsets were discarded.
    WriteSst(sink);
    WriteExtSst(sink);
    WriteRecord(sink, kEof, nullptr, 0);
    // All sheets share this cursor, so each sheet resumes in m_cellIndices where the previous
    // sheet stopped.
    qsizetype textCursor = 0;
    for (int sheet = 0; sheet < m_sheetCount; ++sheet) {
        if (sink.Position() != sheetOffsets[sheet])
            throw core::AppError(
                QCoreApplication::translate("datalog::BiffWorkbookWriter", "工作表位置计算有误。"));
        WriteSheet(sink, sheet, textCursor);
    }
    // Finish requires exactly streamSize bytes.
    const QByteArray padding(streamSize - sink.Position(), '\0');
    sink.Write(padding.constData(), padding.size());
    sink.Flush();
    file.Finish();
}

void BiffWorkbookWriter::WriteGlobals(ByteSink& sink, const std::vector<qint64>& sheetOffsets) {
    WriteRecord(sink, kBof, Bof(kBofWorkbook));
    WriteRecord(sink, kInterfaceHdr, Data().U16(kUtf16CodePage));
    WriteRecord(sink, kMms, Data().U16(0));
    WriteRecord(sink, kInterfaceEnd, nullptr, 0);
    WriteRecord(sink, kCodePage, Data().U16(kUtf16CodePage));
    // Window position and size, the tab bar and scroll bars shown, the first sheet active.
    WriteRecord(sink, kWindow1,
                Data().U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258));
    WriteRecord(sink, kDate1904, Data().U16(0));
    for (int i = 0; i < kFontCount; ++i) // 10 points, automatic colour, normal weight
        WriteRecord(sink, kFont,
                    Data().U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0).ShortString(
                        QStringLiteral("Arial")));
    // Sixteen XF records are written: indices 0 to 14 are styles, and index 15 is the cell format
    // that every cell record names as kDefaultCellXf.
    for (int i = 0; i <= kStyleXfCount; ++i) {
        const bool style = i < kStyleXfCount;
        Data xf;
        xf.U16(quint16(i == 0 || !style
                           ? 0
                           : (i <= 2 ? 1 : (i <= 4 ? 2 : 0)))) // outline styles use fonts 1 and 2
            .U16(0)                                            // "General"
            .U16(style ? 0xFFF5 : 0x0001)                      // locked; a style, or a cell based on style 0
            .U8(0x20)                                          // aligned to the bottom
            .U8(0)
            .U16(style && i > 0 ? 0xF400 : 0)
            .Zeros(8)
            .U16(0x20C0); // automatic pattern colours
        WriteRecord(sink, kXf, xf);
    }
    WriteRecord(sink, kStyle, Data().U16(0x8000).U8(0).U8(0xFF)); // "Normal" is format 0
    for (int sheet = 0; sheet < m_sheetCount; ++sheet)
        WriteRecord(sink, kBoundSheet,
                    Data()
                        .U32(quint32(sheetOffsets[sheet]))
                        .U8(0)
                        .U8(0)
                        .ShortString(QStringLiteral("Sheet%1").arg(sheet + 1)));
}

qint64 BiffWorkbookWriter::WriteSst(ByteSink& sink) {
    const qint64 start = sink.Position();
    // WriteSst runs once per pass, so buckets from the earlier run are dropped first.
    m_buckets.clear();
    SstRecords records(sink);
    records.Begin(m_sstReferences, quint32(m_strings.size()));
    for (qsizetype i = 0; i < qsizetype(m_strings.size()); ++i) {
        const auto [streamOffset, recordOffset] = records.Add(m_strings[i]);
        if (i % m_bucketSize == 0)
            m_buckets.push_back({streamOffset, recordOffset});
        Tick(i);
    }
    records.End();
    return sink.Position() - start;
}

void BiffWorkbookWriter::WriteExtSst(ByteSink& sink) const {
    Data data;
    data.U16(m_bucketSize);
    for (const Bucket& bucket : m_buckets)
        data.U32(quint32(bucket.streamOffset)).U16(bucket.recordOffset).U16(0);
    WriteRecord(sink, kExtSst, data);
}

void BiffWorkbookWriter::WriteSheet(ByteSink& sink, int sheet, qsizetype& textCursor) {
    const qsizetype first = FirstRowOfSheet(sheet);
    const qsizetype rows = RowsOfSheet(sheet);
    const auto columns = quint16(m_table.header.size());
    WriteRecord(sink, kBof, Bof(kBofWorksheet));
    // The row count includes the header row, and the column count is the header's.
    WriteRecord(sink, kDimensions, Data().U32(0).U32(quint32(rows + 1)).U16(0).U16(columns).U16(0));
    for (quint16 c = 0; c < m_headerIndices.size(); ++c)
        WriteLabelSst(sink, 0, c, m_headerIndices[c]);
    for (qsizetype r = 0; r < rows; ++r) {
        const auto row = quint16(r + 1);
        const auto& cells = m_table.rows[first + r];
        // Cells that hold neither text nor a number write nothing; a text cell takes the next
        // index from the shared cursor.
        for (quint16 c = 0; c < cells.size(); ++c) {
            if (std::holds_alternative<QString>(cells[c]))
                WriteLabelSst(sink, row, c, m_cellIndices[textCursor++]);
            else if (const auto* number = std::get_if<double>(&cells[c]))
                WriteNumber(sink, row, c, *number);
        }
        Tick(r);
    }
    // Grid lines, headings, zeros and outline symbols shown; the first sheet selected.
    const quint16 options = sheet == 0 ? 0x06B6 : 0x00B6;
    WriteRecord(sink, kWindow2, Data().U16(options).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0));
    WriteRecord(sink, kEof, nullptr, 0);
}

} // namespace datalog
