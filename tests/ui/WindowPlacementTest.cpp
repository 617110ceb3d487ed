#include "ui/WindowPlacement.h"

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
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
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
    ui::centreOnFirstShow(window, centred);
    EXPECT_EQ(window.pos(), QPoint(5, 7));
}

} // namespace
