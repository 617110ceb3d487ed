// The main window on a small screen, and its keys.
#include "app/Controls.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace apptest {
namespace {

// A 1024 x 768 screen less a panel and the title bar.
const QSize kSmallScreenClient(1024, 700);

// The part of a control its window shows: its rectangle clipped by every parent up to the window.
QRect ShownPart(const QWidget& control) {
    QRect shown = control.rect();
    const QWidget* child = &control;
    for (const QWidget* parent = control.parentWidget(); parent != nullptr && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        shown.translate(child->pos());
        shown &= parent->rect();
    }
    return shown;
}

class MainWindowFitTest : public MainWindowTest {
protected:
    void ShowAt(QSize size) {
        Window().resize(size);
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        ASSERT_EQ(Window().size(), size);
    }
    void ExpectFullyShown(const char* name) {
        auto* control = Find<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible()) << name;
        EXPECT_EQ(ShownPart(*control).size(), control->size()) << name;
    }
};

TEST_F(MainWindowFitTest, ItsMinimumSizeFitsASmallScreen) {
    const QSize minimum = Window().minimumSizeHint();
    EXPECT_LE(minimum.width(), kSmallScreenClient.width()) << testing::PrintToString(minimum);
    EXPECT_LE(minimum.height(), kSmallScreenClient.height()) << testing::PrintToString(minimum);
    ShowAt(kSmallScreenClient); // a layout that needed more would have grown the window
}

// The buttons of the right column and the send controls stay whole at the small screen's size
// and at the window's own minimum, where the settings part scrolls sideways instead.
TEST_F(MainWindowFitTest, TheSendAndStartControlsStayWholeDownToTheMinimumSize) {
    for (const QSize size : {kSmallScreenClient, Window().minimumSizeHint()}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ShowAt(size);
        for (const char* name : {"BitBtn1", "Button5", "Button8", "Button7", "ComboBox1", "RichEdit2"})
            ExpectFullyShown(name);
        EXPECT_GE(Find<QPlainTextEdit>("RichEdit2")->width(), 150);
    }
}

TEST_F(MainWindowFitTest, AtTheSmallScreensSizeTheSettingsNeedNoScrolling) {
    ShowAt(kSmallScreenClient);
    auto* settings = Find<QScrollArea>("SettingsArea");
    EXPECT_EQ(settings->horizontalScrollBar()->maximum(), 0);
    for (const char* name : {"Button2", "Button1", "CmbPortName", "CmbStopBits", "CheckBoxReconnect",
                             "RadioGroup3", "RichEdit3"})
        ExpectFullyShown(name);
}

// ---- Keys ---------------------------------------------------------------------------------

// Ctrl+Enter sends what the pane holds and puts no line break into it.
TEST_F(MainWindowFitTest, CtrlEnterSendsFromTheSendPane) {
    StartPort();
    SetItemIndex("RadioGroup1", 0); // TXT
    ShowAt(kSmallScreenClient);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* pane = Find<QPlainTextEdit>("RichEdit2");
    pane->setFocus();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
        {"Ctrl+Enter on the keypad", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
    };
    for (const auto& key : keys) {
        SetSendPane(QStringLiteral("AT+%1").arg(QLatin1String(key.name)));
        QTest::keyClick(pane, key.key, key.modifiers);
        EXPECT_EQ(m_pty.deviceRead(static_cast<int>(SendPane().size())), SendPane().toLatin1()) << key.name;
        EXPECT_FALSE(SendPane().contains(QLatin1Char('\n'))) << key.name;
    }
    EXPECT_EQ(Window().TXCounter(), 2);
}

TEST_F(MainWindowFitTest, F5StartsAndStopsThePort) {
    SetText("CmbPortName", m_pty.slavePath());
    ShowAt(kSmallScreenClient);
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Find<QPlainTextEdit>("RichEdit2")->setFocus();
    QTest::keyClick(Find<QPlainTextEdit>("RichEdit2"), Qt::Key_F5);
    EXPECT_TRUE(Window().Connected());
    EXPECT_TRUE(Window().RunningShown());
    QTest::keyClick(Find<QComboBox>("ComboBox1"), Qt::Key_F5);
    EXPECT_FALSE(Window().Connected());
    EXPECT_FALSE(Window().RunningShown());
}

} // namespace
} // namespace apptest
