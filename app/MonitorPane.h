#pragma once
// The monitor pane (RichEdit1): one coloured entry per command sent or frame received.
// Entries are collected and appended in batches on a short timer, so a flood of frames costs
// one document update per batch; the pane keeps a bounded amount, dropping its oldest entries
// (the log database keeps everything).
#include <QColor>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <deque>

namespace app {

inline const QColor kTxEntryColour(255, 0, 0);
inline const QColor kRxEntryColour(0, 0, 255);

struct MonitorLimits {
    qsizetype maxEntries = 100000;
    qsizetype maxCharacters = 16 * 1024 * 1024; // 32 MiB of UTF-16 text
};

class MonitorPane : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kBatchIntervalMs = 50;

    explicit MonitorPane(QWidget* parent = nullptr, MonitorLimits limits = {});

    // Queues an entry; it appears at the end within one batch interval, then the pane
    // scrolls to its end.
    void AppendEntry(const QString& text, const QColor& colour);
    // Appends every queued entry now.
    void FlushPending();
    // Empties the pane and drops the queued entries.
    void ClearPane();

    // The shown entries (after FlushPending) and their text, lines joined by "\n".
    qsizetype EntryCount() const { return static_cast<qsizetype>(m_entryLengths.size()); }
    QString PaneText();

signals:
    // After each batch was appended (the receive path refreshes its counters then).
    void batchAppended();

private:
    struct PendingEntry {
        QString text;
        QColor colour;
    };

    void DropOldestEntries();
    void DropOldestPending();

    MonitorLimits m_limits;
    QTimer m_batchTimer;
    QElapsedTimer m_sinceBatch; // timers starve while posted events keep coming, so a flood
                                // appends its batches from AppendEntry
    std::deque<PendingEntry> m_pending;
    qsizetype m_pendingCharacters = 0;
    std::deque<qsizetype> m_entryLengths; // document positions taken by each shown entry
    qsizetype m_shownCharacters = 0;
};

} // namespace app
