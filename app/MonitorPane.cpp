#include "app/MonitorPane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace app {

MonitorPane::MonitorPane(QWidget* parent, MonitorLimits limits) : QPlainTextEdit(parent), m_limits(limits) {
    setReadOnly(true);        // entries are only ever appended and trimmed by the program
    setUndoRedoEnabled(false); // an undo history would keep every dropped entry alive
    QPalette colours = palette();
    colours.setColor(QPalette::Text, kRxEntryColour);
    setPalette(colours);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchIntervalMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &MonitorPane::FlushPending);
    m_sinceBatch.start();
}

void MonitorPane::AppendEntry(const QString& text, const QColor& colour) {
    m_pending.push_back({text, colour});
    m_pendingCharacters += text.size();
    DropOldestPending();
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
    else if (m_sinceBatch.elapsed() >= kBatchIntervalMs)
        FlushPending();
}

void MonitorPane::DropOldestPending() {
    // Entries that the next batch would trim at once are never appended at all.
    while (m_pending.size() > 1 && (static_cast<qsizetype>(m_pending.size()) > m_limits.maxEntries ||
                                    m_pendingCharacters > m_limits.maxCharacters)) {
        m_pendingCharacters -= m_pending.front().text.size();
        m_pending.pop_front();
    }
}

void MonitorPane::FlushPending() {
    m_batchTimer.stop();
    m_sinceBatch.start();
    if (m_pending.empty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    QTextCharFormat format;
    for (const PendingEntry& entry : m_pending) {
        const int before = cursor.position();
        if (!m_entryLengths.empty())
            cursor.insertBlock();
        format.setForeground(entry.colour);
        cursor.insertText(entry.text, format);
        const qsizetype length = cursor.position() - before;
        m_entryLengths.push_back(length);
        m_shownCharacters += length;
    }
    cursor.endEditBlock();
    m_pending.clear();
    m_pendingCharacters = 0;
    DropOldestEntries();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    emit batchAppended();
}

void MonitorPane::DropOldestEntries() {
    if (EntryCount() <= m_limits.maxEntries && m_shownCharacters <= m_limits.maxCharacters)
        return;
    // Drop a tenth more than needed, so trimming happens once in many batches.
    const qsizetype keepEntries = m_limits.maxEntries - m_limits.maxEntries / 10;
    const qsizetype keepCharacters = m_limits.maxCharacters - m_limits.maxCharacters / 10;
    qsizetype dropPositions = 0;
    while (m_entryLengths.size() > 1 && (EntryCount() > keepEntries || m_shownCharacters > keepCharacters)) {
        dropPositions += m_entryLengths.front();
        m_shownCharacters -= m_entryLengths.front();
        m_entryLengths.pop_front();
    }
    if (dropPositions == 0)
        return;
    // The next entry begins with the block separator that followed the dropped ones.
    ++dropPositions;
    m_entryLengths.front() -= 1;
    m_shownCharacters -= 1;
    QTextCursor cursor(document());
    cursor.setPosition(0);
    cursor.setPosition(static_cast<int>(dropPositions), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void MonitorPane::ClearPane() {
    m_batchTimer.stop();
    m_pending.clear();
    m_pendingCharacters = 0;
    m_entryLengths.clear();
    m_shownCharacters = 0;
    clear();
}

QString MonitorPane::PaneText() {
    FlushPending();
    return toPlainText();
}

} // namespace app
