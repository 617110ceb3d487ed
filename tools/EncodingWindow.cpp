/*
 * Builds the encoding settings window, where two editable lists choose the main window's send and
 * receive encodings. The constructor loads both values from the settings file into the main window
 * and then into the lists; OK writes them back and Cancel only hides. List texts map to stored
 * integers by position: EncodingText turns a value into its text and EncodingFromText does the
 * reverse. The handlers and the initial load run under Guarded, so a failure shows an error box.
 */
#include "tools/EncodingWindow.h"

#include "core/MainWindowAccess.h"
#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "core/SettingsLocation.h"
#include "core/TranslatedText.h"
#include "crc/HexText.h"
#include "crc/TextCodec.h"
#include "ui/Guarded.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {
namespace {

// "ASCII" is GBK, as on the Chinese systems the Windows program comes from.
constexpr core::TranslatedText kListHint{
    "tools::EncodingWindow",
    QT_TRANSLATE_NOOP("tools::EncodingWindow",
                      "ASCII：GBK（代码页936）；UNICODE：UTF-16LE；UTF-16BE：高字节在前。")};

} // namespace

QStringList EncodingTexts() {
    // The list is indexed by stored encoding value, so its length must equal the number of
    // encodings; the assertion fails the build if that count changes.
    static_assert(crc::kEncodingCount == 5);
    return {QStringLiteral("ASCII"), QStringLiteral("UNICODE"), QStringLiteral("UTF-8"),
            QStringLiteral("Latin-1"), QStringLiteral("UTF-16BE")};
}

std::optional<QString> EncodingText(int encoding) {
    const QStringList texts = EncodingTexts();
    // Values outside 0..4 give nothing, so a damaged setting leaves the list showing its first
    // entry.
    if (encoding < 0 || encoding >= texts.size())
        return std::nullopt;
    return texts[encoding];
}

std::optional<int> EncodingFromText(const QString& text) {
    // Only surrounding blanks are dropped: " UTF-8 " gives 2, while "utf-8" or a partial text
    // gives nothing.
    const qsizetype index = EncodingTexts().indexOf(crc::TrimBlanks(text));
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

// The flags make a separate top-level window with a title bar, system menu, minimise and close
// buttons, and no maximise button.
TForm7::TForm7(core::MainWindowAccess& mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(tr("字符编码设置"));

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("字符编码设置："), this);
    auto* grid = new QGridLayout(group);
    struct ListRow {
        const char* name;
        QString label;
        QComboBox** list;
    };
    // Each row writes its new list into the member it points to, so m_comboBox1 and m_comboBox2
    // are set before the load below uses them.
    const ListRow rows[] = {
        {"ComboBox1", tr("发送数据编码方式："), &m_comboBox1},
        {"ComboBox2", tr("接收数据解码方式："), &m_comboBox2},
    };
    int row = 0;
    for (const ListRow& rowDesc : rows) {
        auto* list = new QComboBox(group);
        list->setObjectName(QString::fromLatin1(rowDesc.name));
        // Editable with NoInsert, so a typed text can be read back by Apply but is never added to
        // the items.
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->addItems(EncodingTexts());
        list->setCurrentIndex(0);
        list->setToolTip(kListHint);
        list->setAccessibleName(rowDesc.label);
        auto* label = new QLabel(rowDesc.label, group);
        // The buddy lets the label's mnemonic move focus to its list.
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        *rowDesc.list = list;
        ++row;
    }
    layout->addWidget(group);

    struct ButtonSpec {
        const char* name;
        QString caption;
        void (TForm7::*handler)();
    };
    const ButtonSpec buttons[] = {
        {"Button1", tr("确  定"), &TForm7::Button1Click},
        {"Button2", tr("取  消"), &TForm7::Button2Click},
    };
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (const ButtonSpec& rowDesc : buttons) {
        auto* button = new QPushButton(rowDesc.caption, this);
        button->setObjectName(QString::fromLatin1(rowDesc.name));
        // Each button is wired to the member function named in its table entry.
        connect(button, &QPushButton::clicked, this, rowDesc.handler);
        buttonRow->addWidget(button);
    }
    layout->addLayout(buttonRow);

    // Reading both keys, with 0 as the default, overwrites the main window's encodings when this
    // window is built, before the lists show them.
    ui::Guarded([this] {
        const core::ProfileStore store(core::SettingsFilePath());
        m_mainWindow.SetTXEncoding(store.ReadInteger(core::kSettingSection, core::kTxEncodingKey, 0));
        m_mainWindow.SetRXEncoding(store.ReadInteger(core::kSettingSection, core::kRxEncodingKey, 0));
        // A stored value outside the list leaves the list at index 0 while the main window keeps
        // that value.
        if (const auto text = EncodingText(m_mainWindow.TXEncoding()))
            m_comboBox1->setEditText(*text);
        if (const auto text = EncodingText(m_mainWindow.RXEncoding()))
            m_comboBox2->setEditText(*text);
    });
}

void TForm7::Button1Click() {
    ui::Guarded([this] { Apply(); });
}

void TForm7::Button2Click() {
    ui::Guarded([this] { hide(); });
}

void TForm7::Apply() {
    // A text that matches no entry leaves that encoding unchanged, and the write below then stores
    // the unchanged value again.
    if (const auto encoding = EncodingFromText(m_comboBox1->currentText()))
        m_mainWindow.SetTXEncoding(*encoding);
    if (const auto encoding = EncodingFromText(m_comboBox2->currentText()))
        m_mainWindow.SetRXEncoding(*encoding);
    // Both keys go into one batch committed together. If Commit throws, Guarded reports it and
    // hide is skipped, but the main window already holds the new encodings.
    core::ProfileBatch(core::ProfileStore(core::SettingsFilePath()))
        .WriteInteger(core::kSettingSection, core::kTxEncodingKey, m_mainWindow.TXEncoding())
        .WriteInteger(core::kSettingSection, core::kRxEncodingKey, m_mainWindow.RXEncoding())
        .Commit();
    hide();
}

void TForm7::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centres only on the first show, so a window the user moved and hid reopens where it was
    // left.
    ui::centreOnFirstShow(*this, m_centred);
}

} // namespace tools
