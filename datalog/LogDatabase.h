#pragma once
// The log of received frames: "vorsoc.dll" (an SQLite 3 file) in the current directory,
// table Products2(SID, SCMD, SDateTime). The main window owns the one connection; the
// data management window borrows it by its connection name.
#include <QString>
#include <functional>
#include <memory>

namespace datalog {

inline const QString kLogFileName = QStringLiteral("vorsoc.dll");

class LogDatabase {
public:
    explicit LogDatabase(QString connectionName = QStringLiteral("serialterm-log"));
    ~LogDatabase(); // closes the connection and removes it from Qt's registry
    LogDatabase(const LogDatabase&) = delete;
    LogDatabase& operator=(const LogDatabase&) = delete;

    // Opens the file (creating it and the table when the file does not exist yet), in
    // exclusive locking mode. A file that is not a database, is locked by another program or
    // lacks Products2 throws core::AppError with a clear message and leaves the log closed,
    // the file untouched.
    void Open(const QString& fileName = kLogFileName);
    bool IsOpen() const;
    // "" while closed.
    QString ConnectionName() const;

    // One INSERT (prepared once, values bound; null texts are stored as empty texts). Throws
    // core::AppError on failure; does nothing while the log is closed. The record is read back
    // through the connection at once; it reaches the file with the frames around it in one
    // commit: when control returns to the event loop, after kMaxFramesPerCommit frames or
    // kMaxCommitDelayMs, whichever comes first, and when the log closes.
    void LogFrame(const QString& frameText, const QString& timeStamp);
    // Commits the frames logged so far now. Throws core::AppError on failure.
    void Commit();
    // Deletes every record of Products2. Throws core::AppError on failure.
    void DeleteAll();

    // Told the message when a commit that ran after its frames' LogFrame returned fails (those
    // frames are not in the file). Without one, the next Commit, or the next LogFrame once its
    // own frame is in, throws it.
    void SetFailureHandler(std::function<void(const QString& message)> handler);

    static constexpr int kMaxFramesPerCommit = 64;
    static constexpr int kMaxCommitDelayMs = 50;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace datalog
