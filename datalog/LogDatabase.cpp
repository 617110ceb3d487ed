#include "datalog/LogDatabase.h"

#include "core/Errors.h"
#include "core/TranslatedText.h"
#include "datalog/LogQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace datalog {

namespace {

const QString kCreateTableStatement =
    QStringList{
        QStringLiteral("CREATE TABLE Products2("),
        QStringLiteral("SID integer PRIMARY KEY,"),
        QStringLiteral("SCMD NVARCHAR(256),"),
        QStringLiteral("SDateTime DateTime"),
        QStringLiteral(")"),
    }
        .join(QLatin1Char('\n'));

const QString kInsertStatement =
    QStringLiteral("INSERT INTO Products2(SCMD, SDateTime) VALUES(:SCMD,:SDateTime)");

// An exclusive lock held by another program is never released while it runs, so a long wait
// only delays the start; a short one rides out a brief look by a database browser.
const QString kConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=200");

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNotADatabase = 26;

constexpr core::TranslatedText kLoggingOff{
    "datalog::LogDatabase", QT_TRANSLATE_NOOP("datalog::LogDatabase", "本次运行不记录接收数据。")};

int SqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xFF) : -1; // the primary code of an extended one
}

bool IsLockError(const QSqlError& error) {
    const int code = SqliteCode(error);
    return code == kSqliteBusy || code == kSqliteLocked ||
           error.text().contains(QStringLiteral("locked"), Qt::CaseInsensitive);
}

bool IsNotADatabaseError(const QSqlError& error) {
    return SqliteCode(error) == kSqliteNotADatabase ||
           error.text().contains(QStringLiteral("not a database"), Qt::CaseInsensitive);
}

QString DisplayPath(const QString& fileName) {
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

core::AppError OpenFailure(const QString& fileName, const QSqlError& error) {
    const QString path = DisplayPath(fileName);
    if (IsNotADatabaseError(error))
        return core::AppError(
            QCoreApplication::translate("datalog::LogDatabase", "日志文件“%1”不是数据库文件，%2")
                .arg(path, kLoggingOff.text()));
    if (IsLockError(error))
        return core::AppError(
            QCoreApplication::translate("datalog::LogDatabase", "日志文件“%1”正被其他程序占用，%2")
                .arg(path, kLoggingOff.text()));
    return core::AppError(QCoreApplication::translate("datalog::LogDatabase", "无法打开日志文件“%1”：%2。%3")
                              .arg(path, error.text().trimmed(), kLoggingOff.text()));
}

core::AppError MissingTable(const QString& fileName) {
    return core::AppError(
        QCoreApplication::translate("datalog::LogDatabase", "日志文件“%1”中没有数据表 Products2，%2")
            .arg(DisplayPath(fileName), kLoggingOff.text()));
}

// Runs one statement; the error when it fails.
std::optional<QSqlError> Run(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (query.exec(statement))
        return std::nullopt;
    return query.lastError();
}

// A bound null QString is stored as NULL; the log keeps empty texts as texts.
QString NonNull(const QString& text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

void VerifyLogTable(QSqlDatabase& db, const QString& fileName) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='Products2' COLLATE NOCASE")))
        throw OpenFailure(fileName, query.lastError());
    if (!query.next() || query.value(0).toInt() == 0)
        throw MissingTable(fileName);
    // The insert names the two columns: a table without them is no log either.
    QSqlQuery probe(db);
    if (!probe.prepare(kInsertStatement)) {
        if (IsLockError(probe.lastError()) || IsNotADatabaseError(probe.lastError()))
            throw OpenFailure(fileName, probe.lastError());
        throw MissingTable(fileName);
    }
}

} // namespace

struct LogDatabase::Private {
    QString connectionName;
    bool open = false;
    std::optional<QSqlQuery> insert;

    QSqlDatabase Database() const { return QSqlDatabase::database(connectionName, false); }
    void OpenConnection(const QString& fileName, bool existed);
    void Close();
};

LogDatabase::LogDatabase(QString connectionName) : d(std::make_unique<Private>()) {
    d->connectionName = std::move(connectionName);
}

LogDatabase::~LogDatabase() {
    d->Close();
}

void LogDatabase::Private::Close() {
    insert.reset();
    open = false;
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = Database();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void LogDatabase::Open(const QString& fileName) {
    d->Close();
    const bool existed = QFileInfo::exists(fileName);
    try {
        d->OpenConnection(fileName, existed);
    } catch (...) {
        d->Close();
        if (!existed) // only what this attempt created goes
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(fileName + suffix);
        throw;
    }
    d->open = true;
}

void LogDatabase::Private::OpenConnection(const QString& fileName, bool existed) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(fileName);
    db.setConnectOptions(kConnectOptions);
    if (!db.open())
        throw OpenFailure(fileName, db.lastError());
    // Nothing below writes to an existing file until it has been read and found to hold the
    // log table: a foreign or damaged file stays exactly as it was.
    if (auto error = Run(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        throw OpenFailure(fileName, *error);
    if (existed)
        VerifyLogTable(db, fileName);
    // The journal mode is kept in the file; records and schema stay as they are. WAL with
    // synchronous=NORMAL keeps one commit per frame cheap during a flood of frames.
    if (auto error = Run(db, QStringLiteral("PRAGMA journal_mode=WAL")))
        throw OpenFailure(fileName, *error);
    if (auto error = Run(db, QStringLiteral("PRAGMA synchronous=NORMAL")))
        throw OpenFailure(fileName, *error);
    // A checkpoint copies the log's new pages into the file and waits for the disk, inside
    // the insert that happens to start it: 256 pages (1 MiB) at a time keeps that wait to a
    // few milliseconds, where SQLite's 1000 could hold the user-interface thread for tens.
    if (auto error = Run(db, QStringLiteral("PRAGMA wal_autocheckpoint=256")))
        throw OpenFailure(fileName, *error);
    if (!existed)
        if (auto error = Run(db, kCreateTableStatement))
            throw OpenFailure(fileName, *error);
    // Makes sure the exclusive lock is held from here on (a write transaction takes it, and
    // exclusive locking mode never gives it back): a second copy of the program is refused at
    // its start instead of failing on every frame.
    for (const QString& statement : {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("COMMIT")})
        if (auto error = Run(db, statement))
            throw OpenFailure(fileName, *error);
    insert.emplace(db);
    if (!insert->prepare(kInsertStatement))
        throw OpenFailure(fileName, insert->lastError());
}

bool LogDatabase::IsOpen() const {
    return d->open;
}

QString LogDatabase::ConnectionName() const {
    return d->open ? d->connectionName : QString();
}

void LogDatabase::LogFrame(const QString& frameText, const QString& timeStamp) {
    if (!d->open)
        return;
    QSqlQuery& insert = *d->insert;
    // Bound by position, as the statement's two placeholders stand: no lookup by name.
    insert.bindValue(0, NonNull(frameText));
    insert.bindValue(1, NonNull(timeStamp));
    if (!insert.exec())
        throw core::AppError(QCoreApplication::translate("datalog::LogDatabase", "数据记录失败：%1")
                                 .arg(insert.lastError().text().trimmed()));
}

void LogDatabase::DeleteAll() {
    if (!d->open)
        throw core::AppError(
            QCoreApplication::translate("datalog::LogDatabase", "日志数据库未打开，无法清空数据。"));
    DeleteAllRecords(d->connectionName);
}

} // namespace datalog
