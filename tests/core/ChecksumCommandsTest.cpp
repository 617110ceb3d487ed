#include "core/ChecksumCommands.h"
#include "crc/Unit_CRC.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    bool crc32;
    bool hexMode;
    QString variant;
    QString before;
    QString after;
    QString message; // empty: no message
    QString caption;
};

TEST(ChecksumCommands, EachPathEditsTheTextOrShowsItsMessage) {
    crc::BuildCRCTables();
    const QString modbus = QStringLiteral("CRC-16 (Modbus)");
    const QString badHex = QStringLiteral("十六进制输入格式有误！");
    const Case cases[] = {
        {"crc16 appended", false, true, modbus, "01 03 00 00 00 01", "01 03 00 00 00 01 0A 84", {}, {}},
        {"crc16 canonicalises first", false, true, modbus, "1 2,3", "01 02 03 61 61", {}, {}},
        {"crc16 text mode", false, false, "CRC-16", "123456789", "123456789 BB 3D", {}, {}},
        {"crc16 blank", false, true, modbus, "   ", "   ", {}, {}},
        {"crc16 bad hex", false, true, modbus, "0a", "0a", badHex, "输入错误"},
        {"crc16 unknown variant", false, true, "CRC-99", "1 2,3", "01 02 03",
         QStringLiteral("不支持的CRC校验方式：“CRC-99”"), "输入错误"},
        {"crc32 appended", true, true, {}, "31 32 33 34 35 36 37 38 39", "31 32 33 34 35 36 37 38 39 CB F4 39 26", {}, {}},
        {"crc32 blank", true, true, {}, "   ", "   ", QStringLiteral("发送内容不能为空！"), "信息提示："},
        {"crc32 bad hex", true, true, {}, "0a", "0a", badHex, "信息提示"},
    };
    for (const Case& c : cases) {
        testsupport::MessageScript script;
        QLineEdit edit;
        edit.setText(c.before);
        core::LineEditHolder holder(edit);
        if (c.crc32)
            core::AppendCRC32(holder, c.hexMode);
        else
            core::AppendCRC16(holder, c.hexMode, c.variant, QStringLiteral("输入错误"));

        EXPECT_EQ(edit.text(), c.after) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_EQ(script.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(script.count(), 1) << c.name;
        EXPECT_EQ(script.lastText(), c.message) << c.name;
        EXPECT_EQ(script.lastCaption(), c.caption) << c.name;
        EXPECT_EQ(script.shown().last().icon, core::MessageIcon::Warning) << c.name;
        EXPECT_EQ(script.shown().last().buttons, core::MessageButtons::Ok) << c.name;
    }
}

TEST(ChecksumCommands, WorksOnAPlainTextEditAndTheTitleIsTheCallers) {
    crc::BuildCRCTables();
    testsupport::MessageScript script;
    QPlainTextEdit edit;
    edit.setPlainText("01 03 00 00 00 01");
    core::PlainTextHolder holder(edit);
    core::AppendCRC16(holder, true, "CRC-16 (Modbus)", "信息提示：");
    EXPECT_EQ(edit.toPlainText(), "01 03 00 00 00 01 0A 84");
    edit.setPlainText("G1");
    core::AppendCRC16(holder, true, "CRC-16 (Modbus)", "信息提示：");
    EXPECT_EQ(edit.toPlainText(), "G1");
    EXPECT_EQ(script.lastCaption(), "信息提示：");
}

} // namespace
