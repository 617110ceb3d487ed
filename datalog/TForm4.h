#pragma once
// The data management window "数据管理": loads the newest logged frames of a time window into
// a grid, exports them to a spreadsheet file and clears the log, all on the main window's
// log connection. Its query range is restored at creation and saved on a confirmed close.
#include "datalog/ManagementSettings.h"

#include <QElapsedTimer>
#include <QMainWindow>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTimeEdit;

namespace core {
class MainWindowAccess;
}

namespace datalog {

class TForm4 final : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm4(core::MainWindowAccess& mainWindow, QWidget* parent = nullptr);

    // Shows the window maximised and brings it to the front (the main window's "数据管理").
    void Present();

    // Load and reload: runs the query the controls describe. False when it was refused or
    // could not run (a message has been shown).
    bool GetDataFromDB();
    // The save dialog, the overwrite question, the file, the closing message. True when saved.
    bool ExportToExcel();
    // Asks, deletes every record, reloads. True when the log was cleared.
    bool ClearLog();

    // The range as the controls hold it.
    QueryRange CurrentRange() const;
    // Writes the range into the settings file, as a confirmed close does; also when the program
    // ends, which it does without this window's close handler. Throws core::AppError.
    void SaveState();
    QSqlQueryModel& ResultSet() const { return *m_resultSet; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildCountGroup();
    QWidget* BuildRangeGroup();
    QWidget* BuildButtons();

    void FormCreate();
    bool FormCloseQuery();
    void Edit1Changed(const QString& text);
    void ApplyRange(const QueryRange& range);
    // The log connection's name; shows a message and gives "" when the log is not open.
    QString OpenConnectionName() const;
    bool RunQuery(const QString& connectionName, const QString& statement);
    void KeepPainting();
    void SetButtonsEnabled(bool enabled);

    core::MainWindowAccess& m_mainWindow;
    QLineEdit* m_count = nullptr;     // Edit1
    QDateEdit* m_startDate = nullptr; // DateTimePicker1
    QTimeEdit* m_startTime = nullptr; // DateTimePicker3
    QDateEdit* m_endDate = nullptr;   // DateTimePicker4
    QTimeEdit* m_endTime = nullptr;   // DateTimePicker2
    QList<QPushButton*> m_buttons;    // Button1..4
    QTableView* m_grid = nullptr;     // DBGrid1
    QSqlQueryModel* m_resultSet = nullptr;
    QElapsedTimer m_sincePaint;
};

} // namespace datalog
