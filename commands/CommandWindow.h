#pragma once
// The command window "指令控制": sixteen stored commands, each sent by a click or on its own
// timer through the main window, with a checksum append per row; the table is restored at
// start, saved on a confirmed close, and exchanged as command-set files.
#include "commands/CmdtTable.h"

#include <QMainWindow>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {
class AutoSender;
class MainWindowAccess;
} // namespace core

namespace commands {

struct CommandRow {
    QLabel* label = nullptr;
    QLineEdit* command = nullptr;      // Edit1..16
    QPushButton* clear = nullptr;      // Button1..16
    QPushButton* send = nullptr;       // Button17..32
    QCheckBox* autoSend = nullptr;     // CheckBox17..32
    QLineEdit* period = nullptr;       // Edit17..32
    core::AutoSender* timer = nullptr; // Timer1..16
    QComboBox* variant = nullptr;      // ComboBox1..16
    QPushButton* appendCrc = nullptr;  // Button33..48
    QCheckBox* cycle = nullptr;        // CheckBox1..16, never shown
};

class TForm9 final : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm9(core::MainWindowAccess& mainWindow, QWidget* parent = nullptr);

    // The table as the controls hold it, and the controls set from a table in the order a
    // stored section is applied (boxes changed from code run their handlers).
    CmdtTable CurrentTable() const;
    void ApplyTable(const CmdtTable& table);

    void ReadCmdtSection(const QString& iniFile);
    void WriteCmdtSection(const QString& iniFile); // throws core::AppError

    // Writes the table into the settings file, as a confirmed close does; also when the program
    // ends, which it does without this window's close handler. Throws core::AppError.
    void SaveState();

    void SendRow(int n);
    void TickRow(int n); // as the row's timer runs it
    void ApplyAutoSend(int n);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildRows(QWidget* area);
    void BuildBottomRow(QWidget* area);
    void BuildMenu();
    void ConnectRow(int n);

    void FormCreate();
    bool FormCloseQuery();
    void AppendRowCRC16(int n);
    void TurnRowOff(int n);
    void Button49Click(); // bottom "清空"
    void Button51Click(); // bottom "+CRC16"
    void Button52Click(); // "导入指令表"
    void Button53Click(); // "导出指令表"
    void CheckBox33Click();
    bool HexMode() const;

    core::MainWindowAccess& m_mainWindow;
    std::array<CommandRow, kRowCount> m_rows;
    QCheckBox* m_allRowsAutoSend = nullptr; // CheckBox33, never shown
    QRadioButton* m_textMode = nullptr;     // RadioButton1
    QRadioButton* m_hexMode = nullptr;      // RadioButton2
    QComboBox* m_bottomVariant = nullptr;   // ComboBox17
    QCheckBox* m_crcLowByteFirst = nullptr; // CheckBoxCrcLowByteFirst
};

} // namespace commands
