#pragma once
// The sine and cosine frame generators: one window class, two instances. On Run it fills a
// table of 360 samples; a timer then sends head + sample + tail through the main window's
// SendHexStr at every tick and steps through the table.
#include "generators/WaveFrames.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace core {
class AutoSender;
class MainWindowAccess;
} // namespace core

namespace generators {

class GeneratorWindow : public QMainWindow {
    Q_OBJECT
public:
    GeneratorWindow(core::MainWindowAccess& mainWindow, WaveKind kind, QWidget* parent = nullptr);

    WaveKind kind() const { return m_kind; }
    // Idle or running; a period of 0 counts as running although no tick ever comes.
    bool isRunning() const { return m_running; }
    const SampleTable& RowArray() const { return m_rowArray; }
    int SendNodeSN() const { return m_sendNodeSN; }

    // The handlers of the buttons and the timer; each shows its own failures.
    void Button1Click(); // format head
    void Button2Click(); // format tail
    void Button3Click(); // sample frame
    void Button4Click(); // run
    void Button5Click(); // stop
    void Button6Click(); // exit
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery: stops, never refuses
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void Run();
    void SendNextFrame();
    void StopGenerator();
    bool FormatHexField(QLineEdit& field);
    void SetSettingsEnabled(bool enabled);
    int FieldInteger(const QLineEdit& field) const;
    int WidthBytes() const;

    core::MainWindowAccess& m_mainWindow;
    const WaveKind m_kind;
    SampleTable m_rowArray{};
    int m_sendNodeSN = 0;
    bool m_running = false;
    bool m_centred = false;

    QLabel* m_image1 = nullptr;
    QLineEdit* m_edit1 = nullptr;     // peak-to-peak value
    QLineEdit* m_edit2 = nullptr;     // step in degrees
    QLineEdit* m_edit3 = nullptr;     // period in milliseconds
    QLineEdit* m_edit4 = nullptr;     // frame head
    QLineEdit* m_edit5 = nullptr;     // frame tail
    QLineEdit* m_edit6 = nullptr;     // last frame sent or sample frame
    QComboBox* m_comboBox1 = nullptr; // value width in bytes
    QPushButton* m_button4 = nullptr;
    core::AutoSender* m_timer1 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
};

// "正弦波发生器"
class TForm6 final : public GeneratorWindow {
public:
    explicit TForm6(core::MainWindowAccess& mainWindow, QWidget* parent = nullptr);
};

// "余弦波发生器"
class TForm8 final : public GeneratorWindow {
public:
    explicit TForm8(core::MainWindowAccess& mainWindow, QWidget* parent = nullptr);
};

} // namespace generators
