#pragma once
// An Excel 97-2003 workbook (BIFF8 records in a compound document) written from a table:
// the header row, then the rows, continuing on further sheets that repeat the header once a
// sheet's 65 536 rows are used. Numbers become number cells, texts shared-string cells; a
// text longer than a cell holds is cut.
#include "datalog/ExportTable.h"

#include <QHash>
#include <QtGlobal>
#include <vector>

class QIODevice;

namespace datalog {

class ByteSink;

class BiffWorkbookWriter {
public:
    static constexpr int kRowsPerSheet = 65536;
    static constexpr int kMaxCellCharacters = 32767;

    // Collects the table's texts; the table must outlive the writer.
    explicit BiffWorkbookWriter(const ExportTable& table, ExportProgress progress = {});

    // Throws core::AppError when the device refuses the bytes.
    void Write(QIODevice& out);

    // Text cells cut to kMaxCellCharacters (header cells included, each sheet's counted once).
    int CutCells() const { return m_cutCells; }
    int SheetCount() const { return m_sheetCount; }

private:
    void CollectStrings();
    quint32 Intern(const QString& text);
    qint64 SheetSize(int sheet) const;
    qsizetype FirstRowOfSheet(int sheet) const;
    qsizetype RowsOfSheet(int sheet) const;

    void WriteGlobals(ByteSink& sink, const std::vector<qint64>& sheetOffsets);
    qint64 WriteSst(ByteSink& sink);
    void WriteExtSst(ByteSink& sink) const;
    qint64 ExtSstSize() const;
    void WriteSheet(ByteSink& sink, int sheet, qsizetype& textCursor);
    void Tick(qsizetype counter);

    const ExportTable& m_table;
    ExportProgress m_progress;
    int m_sheetCount = 1;
    int m_cutCells = 0;
    quint32 m_sstReferences = 0;
    std::vector<QString> m_strings; // unique texts in order of first use
    QHash<QString, quint32> m_stringIndex;
    std::vector<quint32> m_headerIndices;
    std::vector<quint32> m_cellIndices;   // text cells of the rows, in row order
    std::vector<qint64> m_sheetCellBytes; // the data rows' cell records, per sheet
    struct Bucket {
        qint64 streamOffset;
        quint16 recordOffset;
    };
    std::vector<Bucket> m_buckets; // where every m_bucketSize-th string starts
    quint16 m_bucketSize = 8;
};

} // namespace datalog
