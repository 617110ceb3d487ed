#pragma once
// The log of received frames: "vorsoc.dll" (an SQLite 3 file) in the current directory,
// table Products2(SID, SCMD, SDateTime). The main window owns the one connection; the
// data management window borrows it by its connection name.
#include <QString>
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
    // core::AppError on failure; does nothing while the log is closed.
    void LogFrame(const QString& frameText, const QString& timeStamp);
    // Deletes every record of Products2. Throws core::AppError on failure.
    void DeleteAll();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace datalog
