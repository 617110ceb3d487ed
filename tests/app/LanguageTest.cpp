// Every window in both interface languages: built after the translator is chosen, each opens
// with its title in that language, and in English no text the user reads is left in Chinese.
#include "app/About.h"
#include "app/DataFiles.h"
#include "app/FileSendDialog.h"
#include "app/Translation.h"
#include "app/WindowSet.h"
#include "commands/CommandWindow.h"
#include "crc/TextCodec.h"
#include "crc/Unit_CRC.h"
#include "datalog/TForm4.h"
#include "generators/GeneratorWindow.h"
#include "monitor/MonitorEntries.h"
#include "plot/PlotWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tools/EncodingWindow.h"
#include "tools/LengthWindow.h"
#include "ui/Launcher.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace apptest {
namespace {

bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x3000 && code <= 0x303F) || (code >= 0x4E00 && code <= 0x9FFF) ||
               (code >= 0xFF00 && code <= 0xFFEF);
    });
}

// The texts of a window the user reads that are in Chinese, each with where it stands. The
// CRC variants' names are names, the same in every language.
QStringList ChineseTexts(QWidget& window) {
    QStringList found;
    const auto check = [&found](const QObject& where, const char* what, const QString& text) {
        if (HasChinese(text))
            found << QStringLiteral("%1 %2 %3: %4")
                         .arg(QString::fromLatin1(where.metaObject()->className()), where.objectName(),
                              QString::fromLatin1(what), text);
    };
    check(window, "title", window.windowTitle());
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets << &window;
    for (QWidget* widget : widgets) {
        check(*widget, "tooltip", widget->toolTip());
        check(*widget, "accessible name", widget->accessibleName());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(*button, "text", button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            check(*label, "text", label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            check(*group, "title", group->title());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            check(*menu, "title", menu->title());
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            check(*spin, "shown value", spin->text());
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            for (int index = 0; index < list->count(); ++index) {
                if (!crc::CRC16VariantNames().contains(list->itemText(index)))
                    check(*list, "item", list->itemText(index));
            }
        }
    }
    for (QAction* action : window.findChildren<QAction*>()) {
        check(*action, "text", action->text());
        check(*action, "tooltip", action->toolTip());
    }
    return found;
}

class LanguageTest : public MainWindowTest {
protected:
    void TearDown() override {
        Use(QStringLiteral("zh")); // the other tests read the Chinese texts
        MainWindowTest::TearDown();
    }
    static void Use(const QString& language) {
        app::InstallTranslation(*qobject_cast<QApplication*>(QCoreApplication::instance()), language);
    }
    app::MainWindowOptions Options() {
        app::MainWindowOptions options;
        options.sysfsRoot = m_dir.filePath("sysfs");
        options.logFileName = LogPath();
        options.quitApplication = [] {};
        return options;
    }
};

TEST_F(LanguageTest, EveryWindowOpensInEachLanguage) {
    struct Language {
        const char* name;
        QString mainTitle;
        QStringList titles; // opened by N13, N25, N23, N24, N6, N18, N3, NPlot
    };
    const Language languages[] = {
        {"en",
         "Tavric Serial Debugging Tool, Spring 2021 Edition",
         {"Data Management", "Commands", "Sine Wave Generator", "Cosine Wave Generator", "Character Encoding",
          "Length Unit Converter", "About", "Data Plot"}},
        {"zh",
         "Tavric串口调示工具 2021春季版",
         {"数据管理", "指令控制", "正弦波发生器", "余弦波发生器", "字符编码设置", "长度单位换算", "关于",
          "数据曲线"}},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        Use(QString::fromLatin1(language.name));
        app::WindowSet windows(Options());
        EXPECT_EQ(windows.Form1().windowTitle(), language.mainTitle);
        const std::pair<const char*, QWidget*> opened[] = {
            {"N13", &windows.Form4()}, {"N25", &windows.Form9()},  {"N23", &windows.Form6()},
            {"N24", &windows.Form8()}, {"N6", &windows.Form7()},   {"N18", &windows.Form2()},
            {"N3", &windows.Form5()},  {"NPlot", &windows.Plot()},
        };
        for (int index = 0; index < static_cast<int>(std::size(opened)); ++index) {
            const auto [item, window] = opened[index];
            SCOPED_TRACE(item);
            auto* action = windows.Form1().findChild<QAction*>(QLatin1String(item));
            ASSERT_NE(action, nullptr);
            action->trigger();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowTitle(), language.titles[index]);
            window->hide();
        }
    }
}

TEST_F(LanguageTest, InEnglishNoTextOfAnyWindowIsLeftInChinese) {
    Use(QStringLiteral("en"));
    app::WindowSet windows(Options());
    QWidget* const all[] = {&windows.Form1(), &windows.Form4(), &windows.Form5(),
                            &windows.Form2(), &windows.Form6(), &windows.Form7(),
                            &windows.Form8(), &windows.Form9(), &windows.Plot()};
    for (QWidget* window : all)
        EXPECT_EQ(ChineseTexts(*window), QStringList()) << window->objectName().toStdString();
    // The file send's progress window, made when a send starts.
    app::FileSendDialog fileSend(windows.Form1().Comm1(), std::chrono::steady_clock::now);
    EXPECT_EQ(ChineseTexts(fileSend), QStringList());
    // A few captions as an English reader expects them.
    EXPECT_EQ(windows.Form1().findChild<QPushButton*>("BitBtn1")->text(), QStringLiteral("Start"));
    EXPECT_EQ(windows.Form1().findChild<QPushButton*>("Button5")->text(), QStringLiteral("Send"));
    EXPECT_EQ(windows.Form1().findChild<QAction*>("N19")->text(), QStringLiteral("Save Received Data"));
    EXPECT_EQ(windows.Form1().StatusPanelText(0), QStringLiteral("Ready"));
}

// Texts kept as constants are made before the translator exists: they are translated when shown.
TEST_F(LanguageTest, MessagesMadeFromConstantsFollowTheLanguage) {
    Use(QStringLiteral("en"));
    SetSendPane(QStringLiteral("01 02"));
    Click("Button5"); // the port is closed
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("Please open the serial port first!"));
    EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("Information"));
}

// The pane tells of dropped entries in the interface language; a saved copy keeps the Chinese
// line whatever the language, as the data files always have it.
TEST_F(LanguageTest, TheDroppedEntriesLineIsShownTranslatedAndSavedInChinese) {
    Use(QStringLiteral("en"));
    EXPECT_EQ(monitor::ShownDroppedEntriesNotice(3), QStringLiteral("(3 earlier entries omitted)"));
    EXPECT_EQ(app::DataFileContent(QStringLiteral("RX: 01"), 3),
              crc::EncodeAnsi(QStringLiteral("（已省略较早的 3 条记录）\r\nRX: 01\r\n")));
}

// Help opens the page in the interface language, which the program ships beside the Chinese one;
// where that page is missing, the Chinese page stands in.
TEST_F(LanguageTest, HelpOpensThePageInTheInterfaceLanguage) {
    const QDir sources(qEnvironmentVariable("SERIALTERM_SOURCE_DIR"));
    const QDir programDir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(programDir.mkpath("help"));
    const QString chinese = programDir.filePath("help/index.html");
    const QString english = programDir.filePath("help/index.en.html");
    for (const QString& page : {chinese, english}) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    const auto opened = [] { return QDir::cleanPath(ui::HelpPageUrl().toLocalFile()); };
    const auto canonical = [](const QString& path) { return QDir(path).canonicalPath(); };

    EXPECT_EQ(opened(), canonical(chinese));
    Use(QStringLiteral("en"));
    EXPECT_EQ(opened(), canonical(english));
    const QString shipped = QCoreApplication::translate("ui::Launcher", "help/index.html");
    EXPECT_TRUE(QFile::exists(sources.filePath(QStringLiteral("docs/") + shipped))) << shipped.toStdString();
    QFile::remove(english);
    EXPECT_EQ(opened(), canonical(chinese));

    QFile::remove(chinese);
    programDir.rmdir("help");
}

} // namespace
} // namespace apptest
