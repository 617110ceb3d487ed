/*
 * Checks core::writeBlockAt, which names what stops a path from being written, and
 * core::hasWriteBit, which looks only at permission bits. SetUp builds open/ with a subfolder, a
 * plain file and a read-only file, and locked/ with a file inside before taking away the folder's
 * write bit. TearDown restores that bit so the temporary root can be deleted.
 */
#include "core/WriteBits.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Read and search bits keep the locked folder listable; kWritable adds the owner's write bit back.
constexpr auto kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
constexpr auto kWritable = kReadOnly | QFile::WriteOwner;

// The folders and files are locked by their bits alone, so the rule holds when the tests run as
// root, who passes every access check.
class WriteBitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath("open/sub"));
        ASSERT_TRUE(root.mkpath("locked"));
        for (const char* name : {"open/file", "open/locked-file", "locked/file"}) {
            QFile file(root.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::setPermissions(path("open/locked-file"), QFile::ReadOwner | QFile::ReadGroup));
        ASSERT_TRUE(QFile::setPermissions(path("locked"), kReadOnly));
    }
    void TearDown() override { QFile::setPermissions(path("locked"), kWritable); }
    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_root;
};

TEST_F(WriteBitsTest, EachObstacleIsNamed) {
    // A path under a missing folder or under a file is MissingFolder. locked/file, whose own bits
    // allow writing, is reported as ReadOnlyFolder, so the folder's state wins over the file's.
    const struct {
        const char* name;
        core::WriteBlock block;
    } cases[] = {
        {"open/new", core::WriteBlock::None},
        {"open/file", core::WriteBlock::None},
        {"missing/new", core::WriteBlock::MissingFolder},
        {"open/file/new", core::WriteBlock::MissingFolder},
        {"locked/new", core::WriteBlock::ReadOnlyFolder},
        {"locked/file", core::WriteBlock::ReadOnlyFolder},
        {"open/sub", core::WriteBlock::NotAFile},
        {"open/locked-file", core::WriteBlock::ReadOnlyFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::writeBlockAt(path(c.name)), c.block) << c.name;
}

TEST_F(WriteBitsTest, AnyOneWriteBitCounts) {
    for (const auto bit : {QFile::WriteOwner, QFile::WriteGroup, QFile::WriteOther}) {
        // One write bit is set at a time, each time together with the owner's read bit.
        ASSERT_TRUE(QFile::setPermissions(path("open/file"), QFile::ReadOwner | bit));
        EXPECT_TRUE(core::hasWriteBit(QFileInfo(path("open/file")))) << int(bit);
    }
    EXPECT_FALSE(core::hasWriteBit(QFileInfo(path("locked"))));
    // A path that does not exist has no write bit.
    EXPECT_FALSE(core::hasWriteBit(QFileInfo(path("missing"))));
}

} // namespace
