/*
 * Checks window centring. centreOnScreen puts a frame's centre on the screen's available area.
 * centredFramePosition computes the top-left corner for a frame in a given area and pins any
 * oversized side to the area's edge. centreOnFirstShow centres only while its flag is false and
 * sets the flag when it does.
 */
#include "ui/WindowPlacement.h"

#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QPoint Distance(const QPoint& a, const QPoint& b) {
    return a - b;
}

TEST(WindowPlacement, TheFrameIsCentredOnTheScreensAvailableArea) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget window;
    window.resize(200, 120);
    window.move(0, 0);
    ui::centreOnScreen(window, screen);
    const QPoint offset = Distance(window.frameGeometry().center(), screen->availableGeometry().center());
    // Up to 2 pixels of slack allows for integer halving of odd sizes when the centre points are
    // taken.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// A 1024 x 768 screen with a 32-pixel panel at the top.
TEST(WindowPlacement, AFrameLargerThanTheAreaStartsAtItsTopLeftEdge) {
    // Worked values: (1024 - 400) / 2 = 312 and 32 + (736 - 300) / 2 = 250. A frame 1190 wide is
    // pinned to x 0, with y = 32 + (736 - 600) / 2 = 100. The frame's own position (-500, 77)
    // plays no part.
    const QRect available(0, 32, 1024, 736);
    const struct {
        const char* name;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {"fits: centred", {400, 300}, {312, 250}},
        {"as large as the area", {1024, 736}, {0, 32}},
        {"too wide: left edge, centred vertically", {1190, 600}, {0, 100}},
        {"too tall: top edge, centred sideways", {400, 900}, {312, 32}},
        {"too large both ways", {1190, 900}, {0, 32}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::centredFramePosition(QRect(QPoint(-500, 77), c.frame), available), c.expected)
            << c.name;
}

TEST(WindowPlacement, AToolWindowIsCentredOnItsFirstShowOnly) {
    QWidget window;
    window.resize(200, 120);
    window.move(0, 0);
    bool centred = false;
    ui::centreOnFirstShow(window, centred);
    EXPECT_TRUE(centred);
    EXPECT_NE(window.pos(), QPoint(0, 0));
    window.move(5, 7); // where the user left it
    // The flag is now true, so the second call leaves the moved window where it is.
    ui::centreOnFirstShow(window, centred);
    EXPECT_EQ(window.pos(), QPoint(5, 7));
}

} // namespace
