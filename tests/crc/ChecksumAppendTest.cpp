/*
 * Checks crc::AppendCRC16Text and crc::AppendCRC32Text, which return an AppendOutcome holding a
 * status and the text to show. In hex mode the text is trimmed and rewritten as upper-case
 * two-digit pairs before the checksum bytes are appended. In text mode the characters are
 * checksummed and kept as given, blanks included. Checksum bytes go most significant first unless
 * ByteOrder::LowFirst swaps each CRC-16 pair; frames built that way are compared with a Python
 * script's output.
 */
#include "crc/ChecksumAppend.h"
#include "crc/Unit_CRC.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

using crc::AppendStatus;

const QString kModbus = QStringLiteral("CRC-16 (Modbus)");

// One row: the input, its mode, the variant name and the expected outcome.
struct AppendCase {
    const char* label;
    QString text;
    bool hexMode;
    QString variant; // empty: CRC-32
    AppendStatus status;
    QString result;
};

TEST(ChecksumAppend, AppendsPairsMostSignificantFirstOrReportsWhyNot) {
    // "1 2,3" shows one-digit hex tokens, split by blanks or commas, becoming 01 02 03. Blank
    // input, lower-case hex and a variant name not matched exactly return their status with the
    // input unchanged. The exception is an unknown variant in hex mode, which still returns the
    // rewritten pairs.
    const AppendCase cases[] = {
        {"modbus request", "01 03 00 00 00 01", true, kModbus, AppendStatus::Appended,
         "01 03 00 00 00 01 0A 84"},
        {"kermit check", "31 32 33 34 35 36 37 38 39", true, "CRC-CCITT (Kermit)", AppendStatus::Appended,
         "31 32 33 34 35 36 37 38 39 89 21"},
        {"crc32 check",
         "31 32 33 34 35 36 37 38 39",
         true,
         {},
         AppendStatus::Appended,
         "31 32 33 34 35 36 37 38 39 CB F4 39 26"},
        {"canonical first", "1 2,3", true, kModbus, AppendStatus::Appended, "01 02 03 61 61"},
        {"hex trimmed first", "\r\n 01 03 00 00 00 01 \n", true, kModbus, AppendStatus::Appended,
         "01 03 00 00 00 01 0A 84"},
        {"txt untrimmed", "123456789", false, "CRC-16", AppendStatus::Appended, "123456789 BB 3D"},
        {"txt keeps blanks", " 123456789\n", false, "CRC-16", AppendStatus::Appended, " 123456789\n 16 51"},
        {"txt crc32", "123456789", false, {}, AppendStatus::Appended, "123456789 CB F4 39 26"},
        {"leading zeros kept", "01", true, "CRC-16", AppendStatus::Appended, "01 C0 C1"},
        {"blank crc16", " \t\r\n ", true, kModbus, AppendStatus::Blank, " \t\r\n "},
        {"blank crc32", "", false, {}, AppendStatus::Blank, ""},
        {"lower-case hex", "0a", true, kModbus, AppendStatus::BadHex, "0a"},
        {"lower-case hex crc32", "0a", true, {}, AppendStatus::BadHex, "0a"},
        {"lower-case is fine as txt", "0a", false, "CRC-16", AppendStatus::Appended, "0a E8 D5"},
        {"unknown variant hex", "1 2,3", true, "crc-16 (modbus)", AppendStatus::UnknownVariant, "01 02 03"},
        {"unknown variant txt", " abc ", false, "CRC-64", AppendStatus::UnknownVariant, " abc "},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A null variant, written {} in the table, picks CRC-32.
        const crc::AppendOutcome outcome = c.variant.isNull()
                                               ? crc::AppendCRC32Text(c.text, c.hexMode)
                                               : crc::AppendCRC16Text(c.text, c.hexMode, c.variant);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.text, c.result);
    }
}

TEST(ChecksumAppend, SecondAppendCoversTheFirstPair) {
    const crc::AppendOutcome first = crc::AppendCRC16Text(QStringLiteral("01 03 00 00 00 01"), true, kModbus);
    // The appended pair becomes part of the next input, so a second checksum covers it too.
    const crc::AppendOutcome second = crc::AppendCRC16Text(first.text, true, kModbus);
    ASSERT_EQ(second.status, AppendStatus::Appended);
    EXPECT_EQ(second.text, QStringLiteral("01 03 00 00 00 01 0A 84 C4 E5"));
    const QString crc16 = QStringLiteral("CRC-16");
    const crc::AppendOutcome txt = crc::AppendCRC16Text(QStringLiteral("AB"), false, crc16);
    EXPECT_EQ(txt.text, QStringLiteral("AB 61 B0"));
    EXPECT_EQ(crc::AppendCRC16Text(txt.text, false, crc16).text, QStringLiteral("AB 61 B0 1E 57"));
}

} // namespace

// "CRC低字节在前": the same checksum, its two bytes the other way round, for every variant.
TEST(ChecksumAppend, LowByteFirstSwapsThePairsOfEveryVariant) {
    using crc::ByteOrder;
    const QString example = QStringLiteral("01 03 00 00 00 01");
    EXPECT_EQ(crc::AppendCRC16Text(example, true, kModbus, ByteOrder::HighFirst).text, example + " 0A 84");
    EXPECT_EQ(crc::AppendCRC16Text(example, true, kModbus, ByteOrder::LowFirst).text, example + " 84 0A");
    EXPECT_EQ(crc::AppendCRC16Text(QStringLiteral("123456789"), false, "CRC-16", ByteOrder::LowFirst).text,
              "123456789 3D BB");
    for (const QString& variant : crc::CRC16VariantNames()) {
        SCOPED_TRACE(variant.toStdString());
        const QString high = crc::AppendCRC16Text(example, true, variant, ByteOrder::HighFirst).text;
        const QString low = crc::AppendCRC16Text(example, true, variant, ByteOrder::LowFirst).text;
        // high is the example plus " 0A 84". The example is 17 characters, so left(18) keeps it
        // and the blank, mid(18, 2) is the first byte and mid(21, 2) the second; low must hold
        // them swapped, as " 84 0A".
        EXPECT_EQ(low, high.left(18) + high.mid(21, 2) + ' ' + high.mid(18, 2));
    }
}

// The frames an independent Modbus implementation builds are what "+CRC16" makes low byte
// first under "CRC-16 (Modbus)".
TEST(ChecksumAppend, LowByteFirstModbusFramesMatchPymodbus) {
    const QStringList requests = {
        QStringLiteral("01 03 00 00 00 01"),
        QStringLiteral("01 10 00 02 00 02 04 12 34 56 78"),
        QStringLiteral("11 04 00 03 00 02"),
        QStringLiteral("F7 06 00 0A 00 01"),
    };
    // The script's path comes from SERIALTERM_SOURCE_DIR; the script has to print one frame per
    // line, in the order of the requests.
    testsupport::ChildProcess python(
        QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("SERIALTERM_SOURCE_DIR") + QStringLiteral("/tests/crc/pymodbus_frames.py")});
    for (const QString& request : requests) {
        const QString built = QString::fromLatin1(python.readLine());
        EXPECT_EQ(crc::AppendCRC16Text(request, true, kModbus, crc::ByteOrder::LowFirst).text, built);
    }
    // The script must also exit with status 0.
    EXPECT_EQ(python.finish(), 0);
}
