/*
 * Checks the CRC append commands, driven through a holder that wraps either a line edit or a
 * plain-text edit. Each command either rewrites the field with the checksum appended or leaves it
 * untouched and raises a warning through the message seam. MessageScript records every box instead
 * of showing it. The CRC tables are built before any command runs.
 */
#include "ui/ChecksumCommands.h"
#include "crc/Unit_CRC.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(ChecksumCommands, ALineEditGetsTheNewTextOrTheWarningBox) {
    crc::BuildCRCTables();
    testsupport::MessageScript script;
    QLineEdit edit(QStringLiteral("01 03 00 00 00 01"));
    ui::LineEditHolder holder(edit);
    ui::AppendCRC16(holder, true, QStringLiteral("CRC-16 (Modbus)"), QStringLiteral("输入错误"));
    EXPECT_EQ(edit.text(), QStringLiteral("01 03 00 00 00 01 0A 84"));
    EXPECT_EQ(script.count(), 0);

    // Blank-only input counts as empty: the text stays as typed, and exactly one Ok warning with
    // the fixed caption is recorded.
    edit.setText(QStringLiteral("   "));
    ui::AppendCRC32(holder, true);
    EXPECT_EQ(edit.text(), QStringLiteral("   "));
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.lastText(), QStringLiteral("发送内容不能为空！"));
    EXPECT_EQ(script.lastCaption(), QStringLiteral("信息提示："));
    EXPECT_EQ(script.shown().last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(script.shown().last().buttons, ui::MessageButtons::Ok);

    // The canonical text is in place before the warning about the variant is shown.
    edit.setText(QStringLiteral("1 2,3"));
    QString textWhenWarned;
    // The replacement handler reads the field at the moment the box would appear. This shows that
    // the normalised "01 02 03" is already written when the unknown variant name triggers the
    // warning.
    ui::SetMessageHandler([&](const ui::MessageRequest&) { // the script restores the real boxes
        textWhenWarned = edit.text();
        return ui::MessageAnswer::Ok;
    });
    ui::AppendCRC16(holder, true, QStringLiteral("CRC-99"), QStringLiteral("输入错误"));
    EXPECT_EQ(textWhenWarned, QStringLiteral("01 02 03"));
}

TEST(ChecksumCommands, WorksOnAPlainTextEditAndTheTitleIsTheCallers) {
    crc::BuildCRCTables();
    testsupport::MessageScript script;
    QPlainTextEdit edit;
    edit.setPlainText("01 03 00 00 00 01");
    ui::PlainTextHolder holder(edit);
    ui::AppendCRC16(holder, true, "CRC-16 (Modbus)", "信息提示：");
    EXPECT_EQ(edit.toPlainText(), "01 03 00 00 00 01 0A 84");
    // A non-hex character such as G leaves the text unchanged, and the box takes the caption the
    // caller passed rather than a fixed one.
    edit.setPlainText("G1");
    ui::AppendCRC16(holder, true, "CRC-16 (Modbus)", "信息提示：");
    EXPECT_EQ(edit.toPlainText(), "G1");
    EXPECT_EQ(script.lastCaption(), "信息提示：");
}

} // namespace
