// What the main window tells about the line, apart from the window: the settings a driver
// did not take, line errors with their counts, and the once-a-second rule for telling them.
#include "app/LineTexts.h"
#include "app/LineErrorTeller.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using comm::LineErrorCounters;
using comm::LineField;

TEST(LineTexts, SettingsNotTakenNameWhatWasAskedAndWhatTheDriverHolds) {
    comm::LineSettings wanted;
    wanted.baudRate = 1382400;
    wanted.byteSize = comm::TByteSize::_7;
    wanted.parity = comm::TParity::Mark;
    wanted.stopBits = comm::TStopBits::_1_5;
    wanted.outxCtsFlow = true;
    wanted.inxXonXoffFlow = true;
    comm::HeldLineSettings held;
    held.baudRate = 9600;
    struct Case {
        std::vector<LineField> notTaken;
        QString text;
    };
    const Case cases[] = {
        {{}, ""},
        {{LineField::BaudRate}, "串口驱动未接受：波特率 1382400（实际为 9600）"},
        {{LineField::ByteSize, LineField::Parity, LineField::StopBits},
         "串口驱动未接受：数据位 7（实际为 8）；校验位 Mark（实际为 None）；停止位 1_5（实际为 1）"},
        {{LineField::HardwareFlow, LineField::InxXonXoffFlow},
         "串口驱动未接受：硬件流控 开（实际为 关）；XON/XOFF接收流控 开（实际为 关）"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::SettingsNotTakenText(c.notTaken, wanted, held), c.text);
}

TEST(LineTexts, LineErrorsNameEachKindThatCountedWithItsCount) {
    EXPECT_EQ(app::LineErrorText({}), "");
    EXPECT_EQ(app::LineErrorText({1, 0, 3, 0, 0}), "接收错误：溢出 3 次，帧错误 1 次");
    EXPECT_EQ(app::LineErrorText({2, 5, 1, 4, 7}),
              "接收错误：溢出 1 次，缓冲区溢出 7 次，校验错误 5 次，帧错误 2 次，Break 4 次");
}

class LineErrorTellerTest : public ::testing::Test {
protected:
    using Clock = app::LineErrorTeller::Clock;
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
    QStringList told;
    app::LineErrorTeller teller{[this](const QString& text) { told.append(text); }, nullptr,
                                [this] { return now; }};
};

TEST_F(LineErrorTellerTest, ErrorsWithinTheGapWaitAndAreToldTogetherOnceItHasPassed) {
    teller.Note({1, 0, 3, 0, 0}); // the component's totals
    EXPECT_EQ(told, QStringList{"接收错误：溢出 3 次，帧错误 1 次"});
    EXPECT_FALSE(teller.Waiting());

    now += std::chrono::milliseconds(100);
    teller.Note({1, 0, 4, 0, 0});
    now += std::chrono::milliseconds(400);
    teller.Note({1, 0, 6, 1, 0});
    teller.Note({1, 0, 6, 1, 0}); // nothing new
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(teller.Waiting());

    now += std::chrono::milliseconds(400); // 900 ms since the last line: not yet
    teller.TellWaiting();
    EXPECT_EQ(told.size(), 1);
    now += std::chrono::milliseconds(100);
    teller.TellWaiting();
    EXPECT_EQ(told.last(), "接收错误：溢出 3 次，Break 1 次");
    EXPECT_FALSE(teller.Waiting());

    // A quiet line: the next error is told at once.
    now += std::chrono::seconds(5);
    teller.Note({2, 0, 6, 1, 0});
    EXPECT_EQ(told.last(), "接收错误：帧错误 1 次");
    EXPECT_EQ(told.size(), 3);
}

} // namespace
