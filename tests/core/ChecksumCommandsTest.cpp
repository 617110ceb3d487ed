/*
 * Checks the checksum-appending edits over a table of cases. For each input, the edit either gives
 * new field text or keeps the old text, and it either stays silent or names a warning with its
 * caption. CRC-16 edits take a variant name and a caption from the caller. CRC-32 edits take
 * neither and carry their own captions. Hex input is canonicalised to two-digit, space-separated
 * bytes before the checksum is appended.
 */
#include "core/ChecksumCommands.h"
#include "crc/Unit_CRC.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    bool crc32;
    bool hexMode;
    QString variant;
    QString before;
    std::optional<QString> after; // none: the edit keeps its text
    QString warning;              // empty: no warning
    // Caption expected with the warning; it is empty whenever the warning is.
    QString caption;
};

TEST(ChecksumCommands, EachPathEditsTheTextOrNamesItsWarning) {
    // The CRC tables are built once, before any edit in the table is computed.
    crc::BuildCRCTables();
    const QString modbus = QStringLiteral("CRC-16 (Modbus)");
    const QString badHex = QStringLiteral("十六进制输入格式有误！");
    const QString title = QStringLiteral("输入错误");
    // An unknown CRC-16 variant still canonicalises the text, so the edit gives new text only when
    // that changed it: "1 2,3" becomes "01 02 03", while "01 02" is kept. Both cases carry the
    // warning. A blank CRC-16 input is kept with no warning, whereas a blank CRC-32 input warns.
    const Case cases[] = {
        {"crc16 appended", false, true, modbus, "01 03 00 00 00 01", "01 03 00 00 00 01 0A 84", {}, {}},
        {"crc16 canonicalises first", false, true, modbus, "1 2,3", "01 02 03 61 61", {}, {}},
        {"crc16 text mode", false, false, "CRC-16", "123456789", "123456789 BB 3D", {}, {}},
        {"crc16 blank", false, true, modbus, "   ", std::nullopt, {}, {}},
        {"crc16 bad hex", false, true, modbus, "0a", std::nullopt, badHex, title},
        {"crc16 unknown variant canonicalises", false, true, "CRC-99", "1 2,3", "01 02 03",
         QStringLiteral("不支持的CRC校验方式：“CRC-99”"), title},
        {"crc16 unknown variant already canonical", false, true, "CRC-99", "01 02", std::nullopt,
         QStringLiteral("不支持的CRC校验方式：“CRC-99”"), title},
        {"crc32 appended",
         true,
         true,
         {},
         "31 32 33 34 35 36 37 38 39",
         "31 32 33 34 35 36 37 38 39 CB F4 39 26",
         {},
         {}},
        {"crc32 blank",
         true,
         true,
         {},
         "   ",
         std::nullopt,
         QStringLiteral("发送内容不能为空！"),
         "信息提示："},
        {"crc32 bad hex", true, true, {}, "0a", std::nullopt, badHex, "信息提示"},
    };
    for (const Case& c : cases) {
        // The variant is used only on the CRC-16 path; the CRC-32 path also ignores the caller's
        // title.
        const core::ChecksumEdit edit = c.crc32
                                            ? core::crc32AppendEdit(c.before, c.hexMode)
                                            : core::crc16AppendEdit(c.before, c.hexMode, c.variant, title);
        EXPECT_EQ(edit.text, c.after) << c.name;
        EXPECT_EQ(edit.warning, c.warning) << c.name;
        EXPECT_EQ(edit.warningCaption, c.caption) << c.name;
    }
}

} // namespace
