// The main window's decisions, apart from its widgets: settings keys, framing, send and
// automatic-send rules.
#include "app/AutoSend.h"
#include "app/DataFiles.h"
#include "app/MainSettings.h"
#include "app/ReceiveFraming.h"
#include "app/SendLogic.h"
#include "core/Errors.h"
#include "core/ProfileStore.h"
#include "crc/FileEncoding.h"
#include "crc/TextCodec.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using app::FrameAssembler;
using app::FrameSplitting;
using app::ReceiveOptions;

// Reads the settings file as raw bytes and returns the text before '=' on each line, in file
// order. This lets a test check the order in which keys were written, not just their values. Lines
// whose first '=' is missing or at position 0, such as "[Setting]" and blank lines, are skipped.
// Both CR LF and LF line ends are accepted.
QStringList KeysInFileOrder(const QString& path) {
    QStringList keys;
    const QString text = QString::fromUtf8(testsupport::ReadFileBytes(path));
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.append(line.left(equals));
    }
    return keys;
}

// A store whose file sits in a fresh temporary folder holds no keys, so every field reads as its
// default. For example, the port is COM1, the rate is 115200, the byte-size index is 3 and the
// ending is CrLf.
TEST(MainSettingsTest, EmptyStoreGivesEveryDefault) {
    QTemporaryDir dir;
    const core::ProfileStore store(dir.filePath(QStringLiteral("vorfi.dll")));
    const app::MainSettings read = app::ReadMainSettings(store);
    EXPECT_EQ(read.portName, "COM1");
    EXPECT_EQ(read.baudRate, "115200");
    EXPECT_EQ(read.parityIndex, 0);
    EXPECT_EQ(read.byteSizeIndex, 3);
    EXPECT_EQ(read.stopBitsIndex, 0);
    EXPECT_EQ(read.txEncoding, 0);
    EXPECT_EQ(read.rxEncoding, 0);
    EXPECT_TRUE(read.timeStamps);
    EXPECT_EQ(read.sendMode, 1);
    EXPECT_EQ(read.receiveMode, 1);
    EXPECT_EQ(read.frameSplitting, 1);
    EXPECT_FALSE(read.reconnect);
    EXPECT_EQ(read.lineEnding, app::LineEnding::CrLf);
    EXPECT_FALSE(read.hexDump);
}

TEST(MainSettingsTest, RoundTripsEveryKeyInTheClosingOrder) {
    QTemporaryDir dir;
    core::ProfileStore store(dir.filePath(QStringLiteral("vorfi.dll")));
    // The aggregate fills MainSettings fields in declaration order. The following comparison
    // therefore needs every field to survive a write and read, including the three trailing flags
    // and the Cr ending.
    app::MainSettings written{
        QStringLiteral("ttyUSB3"), QStringLiteral("9600"), 2, 1, 2, 1, 1, false, 0, 0, 0, true, true, true,
        app::LineEnding::Cr};
    app::WriteMainSettings(store, written);
    EXPECT_EQ(app::ReadMainSettings(store), written);
    // The Windows program's eleven keys first, then this program's own.
    EXPECT_EQ(
        KeysInFileOrder(store.filePath()),
        (QStringList{"ADAAREFTDPNAG", "ADABREFTDFSAG", "ADAAREFPPFSAG", "ADAARBZTDFSAG", "ADAARSBTDFSAG",
                     "ADAAREFTDFSAG", "ADAAREFRDFSAG", "ADAACCFDDFSAG", "ADAAREFDDFSAG", "ADABREFDDFSAG",
                     "ADACREFDDFSAG", "AUTORECONNECT", "LINEENDING", "CRCLOWBYTEFIRST", "HEXDUMPVIEW"}));
}

// Each pass rewrites the file with LINEENDING as its only key and opens a new ProfileStore, so no
// earlier value can carry over. The stored values 0 to 3 map to the four endings, while 4, -1 and
// the non-number "x" all read as CrLf.
TEST(MainSettingsTest, AStoredLineEndingOutsideTheListGivesTheDefault) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorfi.dll"));
    using app::LineEnding;
    const struct {
        const char* stored;
        LineEnding read;
    } cases[] = {{"0", LineEnding::CrLf}, {"1", LineEnding::Lf},   {"2", LineEnding::Cr},
                 {"3", LineEnding::None}, {"4", LineEnding::CrLf}, {"-1", LineEnding::CrLf},
                 {"x", LineEnding::CrLf}};
    for (const auto& c : cases) {
        testsupport::WriteFileBytes(path, QByteArray("[Setting]\r\nLINEENDING=") + c.stored + "\r\n");
        EXPECT_EQ(app::ReadMainSettings(core::ProfileStore(path)).lineEnding, c.read) << c.stored;
    }
}

// The stored "0x10" for the parity key reads as 16, so integers in hexadecimal form are accepted,
// not only decimal ones.
TEST(MainSettingsTest, ReadsHexadecimalIntegers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorfi.dll"));
    testsupport::WriteFileBytes(path, "[Setting]\r\nADAAREFPPFSAG=0x10\r\nADAACCFDDFSAG=2\r\n");
    const app::MainSettings read = app::ReadMainSettings(core::ProfileStore(path));
    EXPECT_EQ(read.parityIndex, 16);
    EXPECT_TRUE(read.timeStamps);
}

// ---- Framing ------------------------------------------------------------------------------

ReceiveOptions Options(bool hex, FrameSplitting splitting, int encoding = 0) {
    // The braces follow ReceiveOptions' field order: hex, then encoding, then splitting. In the
    // cases below, encoding 1 decodes received bytes as UTF-16 little-endian.
    return ReceiveOptions{hex, encoding, splitting};
}

// In Interval mode each chunk comes out whole as exactly one frame. In hex mode every byte becomes
// two uppercase digits and a blank, so 5 bytes give 15 characters ending in a blank. In text mode
// the entities &#183;, &#8220; and &#8221; display as '.', while an entity missing its ';' or
// written with 'X' is left as typed. With encoding 1, the bytes 41 00 decode to "A" and the odd
// trailing byte 42 is dropped.
TEST(FramingTest, IntervalSplittingMakesEachChunkOneFrame) {
    struct Case {
        const char* name;
        QByteArray chunk;
        ReceiveOptions options;
        QString frame;
    };
    const Case cases[] = {
        {"hex keeps trailing blank", QByteArray::fromHex("010302000A"),
         Options(true, FrameSplitting::Interval), QStringLiteral("01 03 02 00 0A ")},
        {"txt entity", QByteArray("A&#183;B"), Options(false, FrameSplitting::Interval),
         QStringLiteral("A.B")},
        {"txt quotes", QByteArray("&#8220;x&#8221;"), Options(false, FrameSplitting::Interval),
         QStringLiteral(".x.")},
        {"entities are case-sensitive", QByteArray("&#183&#X183;"), Options(false, FrameSplitting::Interval),
         QStringLiteral("&#183&#X183;")},
        {"unicode odd byte dropped", QByteArray::fromHex("410042"),
         Options(false, FrameSplitting::Interval, 1), QStringLiteral("A")},
        {"unicode chinese", QByteArray::fromHex("2d4e8765"), Options(false, FrameSplitting::Interval, 1),
         QStringLiteral("中文")},
    };
    for (const Case& c : cases) {
        FrameAssembler assembler;
        EXPECT_EQ(assembler.AddChunk(c.chunk, c.options), QStringList{c.frame}) << c.name;
        // DataBuffStr is the text still waiting for its frame to finish, and Interval mode never
        // leaves any behind.
        EXPECT_TRUE(assembler.DataBuffStr().isEmpty()) << c.name;
    }
}

// In Newline mode, text waits in DataBuffStr until a chunk containing a line feed arrives. Pending
// "ab" plus the chunk "c\nd" yields the frame "abc\n", and "d" stays pending for the next chunk.
TEST(FramingTest, NewlineSplittingInTextMode) {
    FrameAssembler assembler;
    const ReceiveOptions txt = Options(false, FrameSplitting::Newline);
    EXPECT_TRUE(assembler.AddChunk(QByteArray("ab"), txt).isEmpty());
    EXPECT_EQ(assembler.DataBuffStr(), "ab");
    EXPECT_EQ(assembler.AddChunk(QByteArray("c\nd"), txt), QStringList{"abc\n"});
    EXPECT_EQ(assembler.DataBuffStr(), "d");
    // Only the first line feed of a chunk completes a frame; the rest waits.
    EXPECT_EQ(assembler.AddChunk(QByteArray("x\r\ny\n"), txt), QStringList{"dx\r\n"});
    EXPECT_EQ(assembler.DataBuffStr(), "y\n");
    // The pending "y\n" already held a line feed, but only a line feed in a new chunk finishes a
    // frame, so the result is "y\n\n".
    EXPECT_EQ(assembler.AddChunk(QByteArray("\n"), txt), QStringList{"y\n\n"});
    EXPECT_EQ(assembler.DataBuffStr(), "");
}

// In hex mode the pending text is kept already formatted, as "01 02 ". The frame ends after the
// first byte 0A of the chunk. The rest, "04 0A 05 ", waits even though it contains another 0A.
TEST(FramingTest, NewlineSplittingInHexModeEndsFramesAtByte0A) {
    FrameAssembler assembler;
    const ReceiveOptions hex = Options(true, FrameSplitting::Newline);
    EXPECT_TRUE(assembler.AddChunk(QByteArray::fromHex("0102"), hex).isEmpty());
    EXPECT_EQ(assembler.DataBuffStr(), "01 02 ");
    EXPECT_EQ(assembler.AddChunk(QByteArray::fromHex("030A040A05"), hex), QStringList{"01 02 03 0A "});
    EXPECT_EQ(assembler.DataBuffStr(), "04 0A 05 ");
    // A0 and 0A side by side: only the byte 0A counts, not the digits "0A" across a boundary.
    EXPECT_TRUE(
        assembler.AddChunk(QByteArray::fromHex("A0"), Options(true, FrameSplitting::Newline)).size() == 0);
}

// Pending text keeps the form it was made in. The text-mode "ab" followed by a hex-mode byte 0A
// joins to "ab0A ", and that frame is complete because the new chunk holds the byte 0A.
TEST(FramingTest, ModesSwitchedBetweenChunksKeepThePendingText) {
    FrameAssembler assembler;
    assembler.AddChunk(QByteArray("ab"), Options(false, FrameSplitting::Newline));
    EXPECT_EQ(assembler.AddChunk(QByteArray::fromHex("0A"), Options(true, FrameSplitting::Newline)),
              QStringList{"ab0A "});
}

// Here the bound is 10 characters. Pending text may reach the bound exactly, as "1234567890" does,
// but a chunk that would push it past the bound first releases the pending text as a frame of its
// own. Later, "abcdefgh" (8 characters) plus "ij\nk" (4 characters) would make 12, so "abcdefgh"
// comes out first. The line feed then completes "ij\n", and "k" waits.
TEST(FramingTest, PendingTextIsCompletedBeforeItPassesItsBound) {
    FrameAssembler assembler(10);
    const ReceiveOptions txt = Options(false, FrameSplitting::Newline);
    EXPECT_TRUE(assembler.AddChunk(QByteArray("12345"), txt).isEmpty());
    EXPECT_TRUE(assembler.AddChunk(QByteArray("67890"), txt).isEmpty());
    EXPECT_EQ(assembler.DataBuffStr(), "1234567890");
    EXPECT_EQ(assembler.AddChunk(QByteArray("ab"), txt), QStringList{"1234567890"});
    EXPECT_EQ(assembler.DataBuffStr(), "ab");
    // With a line feed the completed pending text and the new frame come out in order.
    assembler.AddChunk(QByteArray("cdefgh"), txt);
    EXPECT_EQ(assembler.AddChunk(QByteArray("ij\nk"), txt), (QStringList{"abcdefgh", "ij\n"}));
    EXPECT_EQ(assembler.DataBuffStr(), "k");
}

TEST(FramingTest, DefaultBoundIs64KiBOfText) {
    FrameAssembler assembler;
    const ReceiveOptions hex = Options(true, FrameSplitting::Newline);
    // Each 0x55 byte displays as "55 ", so one 1024-byte chunk adds 3072 characters.
    const QByteArray chunk(1024, '\x55'); // 3072 characters of text each
    qsizetype frames = 0;
    for (int i = 0; i < 100; ++i) {
        const QStringList completed = assembler.AddChunk(chunk, hex);
        for (const QString& frame : completed) {
            EXPECT_LE(frame.size(), app::kDataBuffLimit);
            ++frames;
        }
        EXPECT_LE(assembler.DataBuffStr().size(), app::kDataBuffLimit);
    }
    // Only whole chunks fit under the bound. With a 65536-character limit, 65536 / 3072 gives 21
    // chunks per frame, so 100 chunks yield 100 / 21 = 4 frames.
    EXPECT_EQ(frames, 100 / (app::kDataBuffLimit / 3072));
}

// ---- Sending ------------------------------------------------------------------------------

TEST(SendLogicTest, EchoEntryJoinsPrefixTextTwoBlanksAndStamp) {
    // EchoEntry joins the prefix, the text, two blanks and the stamp. An empty stamp still leaves
    // the two blanks, so "01 " becomes "RX: 01   ", with three trailing blanks.
    EXPECT_EQ(app::EchoEntry(app::kTxPrefix, "01 02 03", "2021-03-02 00:30:00:000"),
              "TX: 01 02 03  2021-03-02 00:30:00:000");
    EXPECT_EQ(app::EchoEntry(app::kRxPrefix, "01 ", ""), "RX: 01   ");
}

// Only the time-of-day part of the stamp, "00:30:05", starts the line; the date and the
// milliseconds are dropped.
TEST(SendLogicTest, SystemInfoLineStartsWithTheTimeOfDay) {
    EXPECT_EQ(app::SystemInfoLine("串口已断开", "2021-03-02 00:30:05:123"), "00:30:05 串口已断开");
}

// Filling each byte with i * 7 makes neighbouring positions differ, so a reordered or lost piece
// would break the joined comparison. Requests hold at most 65535 bytes, so 131073 bytes split into
// 65535, 65535 and 3.
TEST(SendLogicTest, LongTextBecomesSeveralRequestsInOrder) {
    QByteArray bytes(2 * 65535 + 3, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const QList<QByteArray> ansi = app::SplitWriteRequests(bytes, false);
    ASSERT_EQ(ansi.size(), 3);
    EXPECT_EQ(ansi[0].size(), 65535);
    EXPECT_EQ(ansi[2].size(), 3);
    EXPECT_EQ(ansi[0] + ansi[1] + ansi[2], bytes);
    const QList<QByteArray> utf16 = app::SplitWriteRequests(bytes, true);
    // For UTF-16 text the first request is 65534 bytes, an even count, so no two-byte code unit is
    // split between requests.
    EXPECT_EQ(utf16[0].size(), 65534);
    EXPECT_EQ(utf16.join(), bytes);
    // Empty input produces no request at all, and exactly 65535 bytes still fit in a single
    // request.
    EXPECT_TRUE(app::SplitWriteRequests(QByteArray(), false).isEmpty());
    EXPECT_EQ(app::SplitWriteRequests(QByteArray(65535, 'x'), false).size(), 1);
}

// CanonicalHexBytes turns each blank-separated digit pair into one byte. A pair that is not a
// hexadecimal number throws core::AppError, and the message quotes that pair.
TEST(SendLogicTest, CanonicalHexBecomesOneBytePerPair) {
    EXPECT_EQ(app::CanonicalHexBytes("01 03 00 0A FF"), QByteArray::fromHex("0103000AFF"));
    EXPECT_EQ(app::CanonicalHexBytes(""), QByteArray());
    try {
        app::CanonicalHexBytes("01 G2");
        ADD_FAILURE() << "no error";
    } catch (const core::AppError& error) {
        EXPECT_EQ(error.message(), "'G2' is not a valid integer value");
    }
}

// DecideHexSend trims the input and accepts commas as separators. It pads single digits to
// canonical pairs, so " 1,2,3 " gives "01 02 03". Surrounding line breaks are ignored. Input made
// only of whitespace gives Blank, and "0a" gives BadHex.
TEST(SendLogicTest, HexSendDecisions) {
    using Outcome = app::HexSendDecision::Outcome;
    EXPECT_EQ(app::DecideHexSend(" 1,2,3 ").outcome, Outcome::Send);
    EXPECT_EQ(app::DecideHexSend(" 1,2,3 ").canonicalText, "01 02 03");
    EXPECT_EQ(app::DecideHexSend("\r\n01 02\r\n").canonicalText, "01 02");
    EXPECT_EQ(app::DecideHexSend(" \t\r\n").outcome, Outcome::Blank);
    EXPECT_EQ(app::DecideHexSend("0a").outcome, Outcome::BadHex);
}

// ---- Automatic sending --------------------------------------------------------------------

TEST(AutoSendTest, PeriodFromTheField) {
    // An empty or blank field means 100 ms, and the field text is rewritten to "100". "0" passes
    // through as a period of 0. Text that is not a whole number throws core::AppError quoting the
    // field.
    EXPECT_EQ(app::PeriodForAutoSend("").fieldText, "100");
    EXPECT_EQ(app::PeriodForAutoSend("  ").periodMs, 100);
    EXPECT_EQ(app::PeriodForAutoSend("250").periodMs, 250);
    EXPECT_EQ(app::PeriodForAutoSend("250").fieldText, "250");
    EXPECT_EQ(app::PeriodForAutoSend("0").periodMs, 0);
    try {
        app::PeriodForAutoSend("12a");
        ADD_FAILURE() << "no error";
    } catch (const core::AppError& error) {
        EXPECT_EQ(error.message(), "'12a' is not a valid integer value");
    }
}

} // namespace

// A saved pane keeps every character whatever the locale (this runs again under the C locale):
// in the locale's set while it holds them all, otherwise UTF-8 behind its byte-order mark.
TEST(DataFilesTest, SavedPaneTextKeepsEveryCharacter) {
    // "ANSI_X3.4-1968" is the charset name reported under the C locale. The expected byte-order
    // mark is checked only there, since other locales' character sets may hold every character of
    // a case.
    const bool asciiLocale = crc::LocaleCharset() == "ANSI_X3.4-1968";
    const struct {
        const char16_t* pane;
        bool markedUtf8; // in an ASCII locale
    } cases[] = {{u"RX: 01 03", false}, {u"RX: 停止\nTX: ok", true}, {u"RX: 停止 😀", true}};
    for (const auto& c : cases) {
        const QString pane = QString::fromUtf16(c.pane);
        const QByteArray bytes = app::DataFileContent(pane, 0);
        const bool marked = bytes.startsWith(crc::kUtf8Bom.toByteArray());
        // A marked file is decoded as UTF-8 after its three-byte mark; any other file is decoded
        // in the locale's own character set.
        const QString read = marked ? QString::fromUtf8(bytes.mid(3)) : crc::DecodeAnsi(bytes);
        // The saved text turns each '\n' into "\r\n" and ends with a further "\r\n".
        EXPECT_EQ(read, QString(pane).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
            << pane.toStdString();
        if (asciiLocale) {
            EXPECT_EQ(marked, c.markedUtf8) << pane.toStdString();
        }
    }
}
