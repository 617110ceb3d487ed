/*
 * Drives core::ProfileStore and core::ProfileBatch against real files in a temporary folder. The
 * tests pin down how values are read (trimming, quotes, numbers, defaults, a 2047-character
 * limit), how a write changes one line and keeps every other byte, and which line ends and which
 * encoding, GBK or UTF-8 with a mark, a file is kept in. They also check that a write that cannot
 * happen throws core::AppError and leaves the file alone. Each test builds its files with
 * WriteFileBytes or copies a shipped fixture, then compares exact bytes with ReadFileBytes. A
 * batch gathers writes and touches the file only at Commit, and it must end in the same bytes as
 * the same single writes.
 */
#include "core/ProfileStore.h"
#include "core/Errors.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class ProfileStoreTest : public ::testing::Test {
protected:
    // Stops the test before its body when the temporary folder could not be created, since every
    // path below lies inside it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override {
        // One test takes the write bits off the folder; giving the owner read, write and search
        // back lets QTemporaryDir delete the folder and its files when the fixture is destroyed.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Most tests use the one default name; others pass their own so several files can sit side by
    // side.
    QString path(const QString& name = QStringLiteral("vorfi.dll")) const { return m_dir.filePath(name); }
    QStringList folderListing() const {
        // Hidden entries are listed too, so a leftover file whose name starts with a dot would
        // also break the comparisons with an exact listing.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Tests change a copy in the temporary folder, so the shipped fixture keeps its bytes for the
    // next test.
    QString copyFixture(const QString& name) const {
        const QString copy = path(name);
        WriteFileBytes(copy, ReadFileBytes(testsupport::FixturePath(name)));
        return copy;
    }
    // Passes only if the write throws core::AppError whose message is the fixed text followed by
    // store.filePath(); a write that returns records a failure, and an exception of any other type
    // propagates out of the helper.
    static void expectRefused(core::ProfileStore& store, const QString& value = QStringLiteral("1")) {
        try {
            store.WriteString("Setting", "NEWKEY", value);
            ADD_FAILURE() << "write was not refused";
        } catch (const core::AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + store.filePath());
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(ProfileStoreTest, ReadsIntegersBooleansAndStringsWithTheirDefaults) {
    // The file uses CRLF, has a comment before the first section, and repeats DEC in a second
    // section, so a read must stay inside the section asked for.
    WriteFileBytes(path(), "; kept by hand\r\n"
                           "[Setting]\r\n"
                           "HEX=0x10\r\n"
                           "UPPERHEX = 0X1f \r\n"
                           "DEC=-42\r\n"
                           "WORD=abc\r\n"
                           "TWO=2\r\n"
                           "ZERO=0\r\n"
                           "EMPTY=\r\n"
                           "PADDED=  \"  two blanks  \"  \r\n"
                           "TEXT=   COM3\t\r\n"
                           "HALFQUOTE=\"abc\r\n"
                           "[Other]\r\n"
                           "DEC=7\r\n");
    const core::ProfileStore store(path());
    // Hex is accepted with either 0x or 0X, and blanks around the value are dropped: " 0X1f "
    // reads as 31.
    EXPECT_EQ(store.ReadInteger("Setting", "HEX", -1), 16);
    EXPECT_EQ(store.ReadInteger("Setting", "UPPERHEX", -1), 31);
    EXPECT_EQ(store.ReadInteger("Setting", "DEC", -1), -42);
    EXPECT_EQ(store.ReadInteger("Other", "DEC", -1), 7);
    // Text that is not a number, an empty value, a missing key and a missing section all give the
    // default back.
    EXPECT_EQ(store.ReadInteger("Setting", "WORD", 3), 3);
    EXPECT_EQ(store.ReadInteger("Setting", "EMPTY", 3), 3);
    EXPECT_EQ(store.ReadInteger("Setting", "MISSING", 3), 3);
    EXPECT_EQ(store.ReadInteger("Missing", "DEC", 3), 3);
    // A boolean is true for any non-zero integer, so TWO and HEX (16) read true and ZERO reads
    // false.
    EXPECT_TRUE(store.ReadBool("Setting", "TWO", false));
    EXPECT_TRUE(store.ReadBool("Setting", "HEX", false));
    EXPECT_FALSE(store.ReadBool("Setting", "ZERO", true));
    // A value that is not a number does not read as false: with the default true, WORD gives true.
    EXPECT_TRUE(store.ReadBool("Setting", "WORD", true));
    EXPECT_FALSE(store.ReadBool("Setting", "MISSING", false));
    // Blanks and tabs outside the quotes are trimmed first, then one enclosing pair of quotes is
    // removed, so the blanks inside survive.
    EXPECT_EQ(store.ReadString("Setting", "PADDED", "x"), "  two blanks  ");
    EXPECT_EQ(store.ReadString("Setting", "TEXT", "x"), "COM3");
    // A quote with no closing partner is kept as text.
    EXPECT_EQ(store.ReadString("Setting", "HALFQUOTE", "x"), "\"abc");
    // An empty value is still a value: it returns an empty string, not the default.
    EXPECT_EQ(store.ReadString("Setting", "EMPTY", "x"), "");
    EXPECT_EQ(store.ReadString("Setting", "MISSING", "COM1"), "COM1");
    // Names compare case-insensitively.
    EXPECT_EQ(store.ReadInteger("setting", "hex", -1), 16);
    EXPECT_EQ(store.ReadInteger("SETTING", "Dec", -1), -42);

    // A store on a file that does not exist answers every read with its default and does not
    // create the file.
    const core::ProfileStore missing(path("absent.dll"));
    EXPECT_EQ(missing.ReadString("Setting", "TEXT", "COM1"), "COM1");
    EXPECT_EQ(missing.ReadInteger("Setting", "DEC", 3), 3);
    EXPECT_TRUE(missing.ReadBool("Setting", "TWO", true));
    EXPECT_FALSE(QFile::exists(path("absent.dll")));
}

TEST_F(ProfileStoreTest, ValuesRoundTripExactly) {
    core::ProfileStore store(path());
    // Each value is written over the same key and read back at once. The values include outer
    // blanks, quotes in every position, text that looks like a comment or a section header, a tab,
    // and Chinese text ending in an ideographic space. The stored form has to survive the reader's
    // trimming and quote removal.
    const QString values[] = {
        "plain",      "  leading", "trailing  ",      " both ",
        "\"quoted\"", "\"",        "\"half",          "a \"middle\" b",
        "",           "x=y=z",     "; not a comment", "[not a section]",
        "\tTab",      "CRC16定义", "全角空格结尾　",  "0x10",
    };
    for (const QString& value : values) {
        store.WriteString("Cmdt", "ADASDAFER1", value);
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", "fallback"), value) << value.toStdString();
    }
    // The smallest 32-bit int is spelled -2147483647 - 1 because the literal 2147483648 does not
    // fit int; it must come back without overflow.
    store.WriteInteger("Setting", "INT", -2147483647 - 1);
    store.WriteBool("Setting", "ON", true);
    store.WriteBool("Setting", "OFF", false);
    EXPECT_EQ(store.ReadInteger("Setting", "INT", 0), -2147483647 - 1);
    EXPECT_TRUE(store.ReadBool("Setting", "ON", false));
    EXPECT_FALSE(store.ReadBool("Setting", "OFF", true));
    // Only the last string written to ADASDAFER1 is left, replaced in place each time. Integers
    // are stored in decimal and booleans as 1 and 0, each line ending in CRLF because the file was
    // new.
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("[Cmdt]\r\nADASDAFER1=0x10\r\n"
                                                "[Setting]\r\nINT=-2147483648\r\nON=1\r\nOFF=0\r\n"));
    // A value cannot break the entry onto a second line.
    store.WriteString("Cmdt", "ADASDAFER1", "two\r\nlines\nhere");
    // Each CRLF or LF became one blank, and the next key in the file still reads as before.
    EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", {}), "two lines here");
    EXPECT_EQ(store.ReadString("Setting", "ON", {}), "1");
}

TEST_F(ProfileStoreTest, AReadSeesAtMost2047Characters) {
    core::ProfileStore store(path());
    // 2047 is the longest value a read returns whole.
    const QString exact(2047, u'7');
    store.WriteString("Cmdt", "EXACT", exact);
    EXPECT_EQ(store.ReadString("Cmdt", "EXACT", {}), exact);

    // 2046 ASCII characters, then two Chinese ones: the cut falls after the first Chinese
    // character, 2046 + 1 = 2047, so the limit counts QString characters.
    QString longer = QString(2046, u'a') + QStringLiteral("中文") + QString(500, u'b');
    store.WriteString("Cmdt", "LONG", longer);
    EXPECT_EQ(store.ReadString("Cmdt", "LONG", {}), longer.left(2047));
    // The over-long entry does not disturb the neighbouring key.
    EXPECT_EQ(store.ReadString("Cmdt", "EXACT", {}), exact);
    // The last 500 characters are plain ASCII, so their bytes are the same in GBK or UTF-8.
    EXPECT_TRUE(ReadFileBytes(path()).contains(longer.toLatin1().right(500))); // written whole
}

TEST_F(ProfileStoreTest, AWriteChangesOneLineAndKeepsEverythingElse) {
    // The file mixes a comment before any section, a key with inner blanks, a line without '=',
    // blank lines and a comment at a section's end; all of them must survive byte for byte.
    const QByteArray before = "; comment first\r\n"
                              "[Setting]\r\n"
                              "ADAAREFTDPNAG=COM3\r\n"
                              "  Spaced Key = keep me \r\n"
                              "no equals sign here\r\n"
                              "\r\n"
                              "[Cmdt]\r\n"
                              "ADASDAFER1=01 03\r\n"
                              "; trailing comment\r\n"
                              "\r\n";
    WriteFileBytes(path(), before);
    core::ProfileStore store(path());
    store.WriteString("setting", "adaareftdpnag", "COM7"); // replaced in place, stored spelling kept
    store.WriteInteger("SETTING", "NEWKEY", 5);            // appended at the end of its section
    store.WriteString("Cmdt", "ADASDAFER2", "AT");
    store.WriteString("Added", "K", "v"); // new section at the end of the file
    // NEWKEY lands after the line without '=' and ADASDAFER2 after the trailing comment, both
    // ahead of the blank line; the new section follows the final blank line with no extra
    // separator.
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("; comment first\r\n"
                                                "[Setting]\r\n"
                                                "ADAAREFTDPNAG=COM7\r\n"
                                                "  Spaced Key = keep me \r\n"
                                                "no equals sign here\r\n"
                                                "NEWKEY=5\r\n"
                                                "\r\n"
                                                "[Cmdt]\r\n"
                                                "ADASDAFER1=01 03\r\n"
                                                "; trailing comment\r\n"
                                                "ADASDAFER2=AT\r\n"
                                                "\r\n"
                                                "[Added]\r\n"
                                                "K=v\r\n"));
    // Keys and values are trimmed when matched and read, so "  Spaced Key " matches "spaced key"
    // and reads "keep me".
    EXPECT_EQ(store.ReadString("Setting", "spaced key", {}), "keep me");
    EXPECT_EQ(folderListing(), QStringList{"vorfi.dll"}); // no temporary file left behind
}

TEST_F(ProfileStoreTest, LineEndsFollowTheFile) {
    WriteFileBytes(path(), "[Setting]\nA=1\n[Other]\nB=2"); // LF only, no line end at the very end
    core::ProfileStore store(path());
    store.WriteString("Setting", "C", "3");
    store.WriteString("Other", "D", "4");
    // Each new line uses LF, as the file does, and a line end is first added after B=2 so that D=4
    // starts its own line.
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("[Setting]\nA=1\nC=3\n[Other]\nB=2\nD=4\n"));

    // A file that does not exist yet is created with CRLF line ends.
    core::ProfileStore fresh(path("new.cmdt"));
    fresh.WriteString("Cmdt", "ADASDAFER1", "01");
    EXPECT_EQ(ReadFileBytes(path("new.cmdt")), QByteArray("[Cmdt]\r\nADASDAFER1=01\r\n"));
}

TEST_F(ProfileStoreTest, WindowsGbkFilesAreReadAndWrittenBackInGbk) {
    // The fixture is GBK without a mark; its Chinese values read back as the right QString text.
    const QString file = copyFixture("windows-gbk-vorfi.dll");
    const QByteArray original = ReadFileBytes(file);
    core::ProfileStore store(file);
    EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER4", {}), QStringLiteral("查询温度"));
    EXPECT_EQ(store.ReadString("Cmdt", "ADASDFFER1", {}), QStringLiteral("CRC16定义"));
    EXPECT_EQ(store.ReadString("Setting", "ADAAREFTDPNAG", {}), "COM3");
    EXPECT_EQ(store.ReadInteger("Setting", "ADABREFTDFSAG", 0), 9600);

    store.WriteString("Cmdt", "ADASDAFER6", QStringLiteral("读取"));
    QByteArray expected = original;
    // Only the empty ADASDAFER6 line changes, gaining the GBK bytes of the new value; every other
    // byte equals the original.
    expected.replace("ADASDAFER6=\r\n", "ADASDAFER6=\xB6\xC1\xC8\xA1\r\n");
    EXPECT_EQ(ReadFileBytes(file), expected);

    // A second fixture, read through integers and booleans as well as text.
    const QString cmdt = copyFixture("windows-gbk.cmdt");
    core::ProfileStore commandSet(cmdt);
    EXPECT_EQ(commandSet.ReadString("Cmdt", "ADASDFFER2", {}), QStringLiteral("CRC-CCITT定义"));
    EXPECT_EQ(commandSet.ReadInteger("Cmdt", "ADASDAFER19", 0), 500);
    EXPECT_TRUE(commandSet.ReadBool("Cmdt", "ADASDHFER19", false));
}

TEST_F(ProfileStoreTest, ACharacterOutsideGbkMakesTheFileMarkedUtf8UntilItIsGone) {
    const QString file = copyFixture("windows-gbk.cmdt");
    const QByteArray original = ReadFileBytes(file);
    core::ProfileStore store(file);
    // The last character lies outside the Basic Multilingual Plane and has no GBK form.
    const QString emoji = QStringLiteral("温度 \U0001F321");
    store.WriteString("Cmdt", "ADASDAFER6", emoji);
    const QByteArray utf8 = ReadFileBytes(file);
    // The whole file is rewritten as UTF-8 behind the three-byte mark, not just the changed line,
    // so the other Chinese values are re-encoded too.
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF[Cmdt]\r\n"));
    EXPECT_TRUE(utf8.contains(QStringLiteral("ADASDAFER4=查询温度\r\n").toUtf8()));
    EXPECT_TRUE(utf8.contains(QStringLiteral("ADASDFFER1=CRC16定义\r\n").toUtf8()));
    EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER6", {}), emoji);
    EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER4", {}), QStringLiteral("查询温度"));

    // Writing an empty value removes the only character GBK cannot hold, and the file goes back to
    // GBK without the mark.
    store.WriteString("Cmdt", "ADASDAFER6", QString());
    EXPECT_EQ(ReadFileBytes(file), original); // every character fits GBK again
}

// The GBK bytes of these words are valid UTF-8 (停止 is CD A3 D6 B9), and so once read back
// garbled; a few GBK texts even look like UTF-8 of three- or four-byte characters.
TEST_F(ProfileStoreTest, ChineseTextReadsBackExactly) {
    // The words mix text whose GBK bytes also parse as UTF-8 with non-Chinese text and the emoji,
    // which has no GBK form.
    const QString words[] = {
        QStringLiteral("停止"),   QStringLiteral("状"),   QStringLiteral("态"),
        QStringLiteral("写"),     QStringLiteral("水"),   QStringLiteral("时"),
        QStringLiteral("状态"),   QStringLiteral("帧"),   QStringLiteral("€"),
        QStringLiteral("唷班啊"), QStringLiteral("稹啊"), QStringLiteral("查询温度"),
        QStringLiteral("한국어"), QStringLiteral("Köln"), QStringLiteral("温度 \U0001F321")};
    // Each word starts from a fresh file, and a second key with Chinese text is written after it,
    // so both reads go through whatever encoding the file ends in.
    for (const QString& word : words) {
        const QString file = path(QStringLiteral("words.cmdt"));
        QFile::remove(file);
        core::ProfileStore store(file);
        store.WriteString("Cmdt", "ADASDAFER1", word);
        store.WriteString("Cmdt", "ADASDFFER1", QStringLiteral("CRC16定义"));
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", {}), word) << word.toStdString();
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDFFER1", {}), QStringLiteral("CRC16定义"))
            << word.toStdString();
    }
    // What fits GBK is written in GBK, as the Windows program reads it.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("words.cmdt"))).left(3), QByteArray("\xEF\xBB\xBF"));
    core::ProfileStore store(path());
    store.WriteString("Cmdt", "ADASDAFER1", QStringLiteral("停止"));
    // A new file whose text all fits GBK gets no mark and CRLF line ends.
    EXPECT_EQ(ReadFileBytes(path()), QByteArray("[Cmdt]\r\nADASDAFER1=\xCD\xA3\xD6\xB9\r\n"));
}

TEST_F(ProfileStoreTest, FilesOfTheWindowsProgramAndOfEarlierVersionsRead) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString command;
    } cases[] = {
        // Windows, GBK: the only Chinese text is valid UTF-8 of two-byte characters.
        {"windowsStop", "[Cmdt]\r\nADASDAFER1=\xCD\xA3\xD6\xB9\r\nADASDFFER1=\xD7\xB4\xCC\xAC\r\n",
         QStringLiteral("停止")},
        {"windowsEuro", "[Cmdt]\r\nADASDAFER1=\x80 5\r\n", QStringLiteral("€ 5")},
        // Earlier versions wrote UTF-8 without a mark when a character had no GBK form.
        {"earlierEmoji",
         QStringLiteral("[Cmdt]\nADASDAFER1=温度 \U0001F321\nADASDFFER1=CRC16定义\n").toUtf8(),
         QStringLiteral("温度 \U0001F321")},
        {"earlierHangul", QStringLiteral("[Cmdt]\r\nADASDAFER1=停止 한국어\r\n").toUtf8(),
         QStringLiteral("停止 한국어")},
        // A mark makes it UTF-8 whatever follows.
        {"marked", "\xEF\xBB\xBF[Cmdt]\r\nADASDAFER1=\xC3\xB6\r\n", QStringLiteral("ö")},
    };
    // Each case replaces the same file's bytes and opens a fresh store on it.
    for (const auto& c : cases) {
        WriteFileBytes(path(), c.bytes);
        core::ProfileStore store(path());
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", {}), c.command) << c.name;
        // A write keeps what stood there.
        store.WriteString("Cmdt", "ADASDAFER2", QStringLiteral("写入"));
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", {}), c.command) << c.name;
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER2", {}), QStringLiteral("写入")) << c.name;
    }
    WriteFileBytes(path(), cases[0].bytes);
    // The first case's second value decodes as GBK too, not only the one checked in the loop.
    EXPECT_EQ(core::ProfileStore(path()).ReadString("Cmdt", "ADASDFFER1", {}), QStringLiteral("状态"));
}

// The same keys written one by one and in a batch give the same file, whatever it held.
TEST_F(ProfileStoreTest, ABatchWritesWhatTheSingleWritesWould) {
    // Starting points: no file, a GBK fixture, an LF file without a final line end, and an
    // unmarked UTF-8 file whose key is spelled in lower case and whose value has no GBK form.
    const QByteArray starts[] = {
        {}, // no file
        ReadFileBytes(testsupport::FixturePath("windows-gbk-vorfi.dll")),
        "[Setting]\nA=1\n[Cmdt]\nADASDAFER1=x", // LF, no line end at the end
        QStringLiteral("; earlier\r\n[Cmdt]\r\nadasdafer1=温度 \U0001F321\r\n\r\n[Other]\r\nK=v\r\n")
            .toUtf8(),
    };
    // The changes write ADASDAFER1 twice, match a section and a key by other spellings, add a new
    // section, and write values with outer blanks, quotes and Chinese text.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } changes[] = {
        {"Cmdt", "ADASDAFER1", QStringLiteral("停止")},
        {"Cmdt", "ADASDAFER40", QStringLiteral(" padded ")},
        {"setting", "a", QStringLiteral("2")},
        {"New", "K", QStringLiteral("\"quoted\"")},
        {"Cmdt", "ADASDAFER1", QStringLiteral("01 03")},
        {"Cmdt", "ADASDFFER17", QStringLiteral("CRC-CCITT定义")},
    };
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        const QString singles = path(QStringLiteral("singles%1.dll").arg(i));
        const QString batched = path(QStringLiteral("batched%1.dll").arg(i));
        // For the first start no file is written, so both stores begin from a missing file.
        if (!starts[i].isEmpty()) {
            WriteFileBytes(singles, starts[i]);
            WriteFileBytes(batched, starts[i]);
        }
        core::ProfileStore single(singles);
        core::ProfileStore store(batched);
        // Reads after Commit go through the store the batch was made from.
        core::ProfileBatch batch(store);
        for (const auto& change : changes) {
            single.WriteString(change.section, change.key, change.value);
            batch.WriteString(change.section, change.key, change.value);
        }
        // Batch writes return the batch, so they can be chained.
        batch.WriteInteger("Setting", "INT", -5).WriteBool("Setting", "ON", true);
        single.WriteInteger("Setting", "INT", -5);
        single.WriteBool("Setting", "ON", true);
        // Until Commit the batched file still holds its starting bytes.
        EXPECT_EQ(ReadFileBytes(batched), starts[i]) << i << ": nothing before the commit";
        batch.Commit();
        EXPECT_EQ(ReadFileBytes(batched), ReadFileBytes(singles)) << i;
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER1", {}), QStringLiteral("01 03")) << i;
        EXPECT_EQ(store.ReadString("Cmdt", "ADASDAFER40", {}), QStringLiteral(" padded ")) << i;
    }
    EXPECT_EQ(folderListing().size(), 2 * std::size(starts)); // no temporary file left behind
}

TEST_F(ProfileStoreTest, ARefusedBatchWritesNoKey) {
    const QString file = copyFixture("windows-gbk-vorfi.dll");
    const QByteArray original = ReadFileBytes(file);
    // Only read bits are left on the file; the folder stays writable.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)); // 0444
    core::ProfileBatch batch{core::ProfileStore(file)};
    batch.WriteString("Setting", "ADAAREFTDPNAG", "COM9").WriteString("Cmdt", "ADASDAFER1", "AT");
    // Commit throws and the file keeps its original bytes, so neither of the two keys reached it.
    EXPECT_THROW(batch.Commit(), core::AppError);
    EXPECT_EQ(ReadFileBytes(file), original);
}

TEST_F(ProfileStoreTest, AReadOnlyFileIsRefusedAndLeftAlone) {
    const QString file = copyFixture("windows-gbk-vorfi.dll");
    const QByteArray original = ReadFileBytes(file);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)); // 0444
    core::ProfileStore store(file);
    // Opening the store works; only the write is refused.
    expectRefused(store);
    EXPECT_EQ(ReadFileBytes(file), original);
    // No extra file is left beside it either.
    EXPECT_EQ(folderListing(), QStringList{"windows-gbk-vorfi.dll"});
    EXPECT_EQ(store.ReadString("Setting", "ADAAREFTDPNAG", {}), "COM3"); // reading still works
}

TEST_F(ProfileStoreTest, AReadOnlyFolderIsRefusedAndLeftAlone) {
    const QString file = copyFixture("windows-gbk.cmdt");
    const QByteArray original = ReadFileBytes(file);
    // The folder loses its write bits while the file inside keeps its own.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther)); // 0555
    core::ProfileStore existing(file);
    // This is refused although the file's own bits allow writing, because the folder blocks it.
    expectRefused(existing);
    core::ProfileStore fresh(path("new.cmdt"));
    // A file that would have to be created in the locked folder is refused too, and it never
    // appears.
    expectRefused(fresh);
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_EQ(folderListing(), QStringList{"windows-gbk.cmdt"});

    // A path under folders that do not exist is refused as well.
    core::ProfileStore noFolder(path("missing/folder/vorfi.dll"));
    expectRefused(noFolder);
}

TEST_F(ProfileStoreTest, ARewriteKeepsTheFileMode) {
    WriteFileBytes(path(), "[Setting]\r\nA=1\r\n");
    // Owner read and write, group read, others nothing.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    core::ProfileStore store(path());
    store.WriteString("Setting", "A", "2");
    // QFile::permissions also reports ReadUser, WriteUser and ExeUser (0x0400, 0x0200, 0x0100) for
    // whoever runs the test. Masking 0x0700 compares only the owner, group and other bits that
    // setPermissions set.
    EXPECT_EQ(QFile::permissions(path()) & ~QFileDevice::Permissions(0x0700),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

} // namespace
