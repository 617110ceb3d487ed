#pragma once
// "字符编码设置": chooses the main window's send encoding (TXEncoding) and receive decoding
// (RXEncoding) and stores both in the settings file.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QComboBox;

namespace core {
class MainWindowAccess;
}

namespace tools {

// The lists' texts in the order of the stored values (crc::TextEncoding): "ASCII" and
// "UNICODE", then the ones the Windows program does not have.
QStringList EncodingTexts();
// The list text for a stored encoding; nothing for a value outside the list.
std::optional<QString> EncodingText(int encoding);
// The encoding a list text chooses once blanks around it are dropped: exactly one of the
// lists' texts (case matters); anything else chooses nothing.
std::optional<int> EncodingFromText(const QString& text);

class TForm7 final : public QWidget {
    Q_OBJECT
public:
    // FormCreate: reads both keys into the main window's fields and shows them in the lists.
    explicit TForm7(core::MainWindowAccess& mainWindow, QWidget* parent = nullptr);

    void Button1Click(); // OK: take the lists, write both keys, hide
    void Button2Click(); // Cancel: hide, nothing changed

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Apply();

    core::MainWindowAccess& m_mainWindow;
    QComboBox* m_comboBox1 = nullptr; // send encoding
    QComboBox* m_comboBox2 = nullptr; // receive decoding
    bool m_centred = false;
};

} // namespace tools
