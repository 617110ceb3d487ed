/*
 * Tests how core::ChooseSettingsFilePath and core::ChooseLogFolder choose between the program's
 * folder and the user's config or data folder, and which folders core::IsInstalledProgramFolder
 * treats as installed. Each test gets a fresh root with empty bin and config folders. Locking bin
 * takes away its write bits, and TearDown gives the owner's bits back so the temporary root can be
 * deleted. Settings stay beside the program when bin is writable or already holds the file, unless
 * bin is an installed folder; the log stays there only when bin can be written.
 */
#include "core/SettingsLocation.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("config"));
    }
    void TearDown() override {
        QFile::setPermissions(exeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString exeDir() const { return m_root.filePath("bin"); }
    QString configDir() const { return m_root.filePath("config"); }
    // Leaves read and search bits for everyone, so bin can still be listed and its files read.
    void lockExeDir() const {
        ASSERT_TRUE(QFile::setPermissions(exeDir(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    }

    QTemporaryDir m_root;
};

TEST_F(SettingsLocation, BesideTheProgramWhenThatFolderIsWritable) {
    // Nothing exists beside the program yet; a writable bin is enough.
    EXPECT_EQ(core::ChooseSettingsFilePath(exeDir(), configDir()), exeDir() + "/vorfi.dll");
}

TEST_F(SettingsLocation, ConfigFolderWhenTheProgramFolderHasNoWriteBits) {
    lockExeDir(); // read-only for root as well
    EXPECT_EQ(core::ChooseSettingsFilePath(exeDir(), configDir()), configDir() + "/vorfi.dll");
}

TEST_F(SettingsLocation, AnExistingFileBesideTheProgramWins) {
    QFile file(exeDir() + "/vorfi.dll");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    lockExeDir();
    // The file was created before bin was locked, so it exists and is chosen although bin cannot
    // be written.
    EXPECT_EQ(core::ChooseSettingsFilePath(exeDir(), configDir()), exeDir() + "/vorfi.dll");
}

TEST_F(SettingsLocation, TheLogIsBesideTheProgramOnlyWhenItCanBeWrittenThere) {
    const QString dataDir = m_root.filePath("data");
    EXPECT_EQ(core::ChooseLogFolder(exeDir(), dataDir), exeDir());
    // A settings file that ships beside a locked program is read there; the log, which the
    // program writes all the time, goes to the data folder.
    for (const char* standing : {"vorfi.dll", "vorsoc.dll"}) {
        // Each QFile creates its file and closes it when it goes out of scope at the end of the
        // iteration.
        QFile file(exeDir() + "/" + standing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(core::ChooseLogFolder(exeDir(), dataDir), exeDir());
    lockExeDir();
    // With bin locked, the log moves to the data folder while the existing settings file is still
    // read beside the program.
    EXPECT_EQ(core::ChooseLogFolder(exeDir(), dataDir), dataDir);
    EXPECT_EQ(core::ChooseSettingsFilePath(exeDir(), configDir()), exeDir() + "/vorfi.dll");
}

// Installed, the program is in a folder root may write (CI runs as root; so does a user who
// starts it with sudo): its settings and log still go to the user's folders.
TEST_F(SettingsLocation, AnInstalledProgramKeepsNothingBesideItself) {
    const QString dataDir = m_root.filePath("data");
    QFile standing(exeDir() + "/vorfi.dll");
    ASSERT_TRUE(standing.open(QIODevice::WriteOnly));
    standing.close();
    // Creating share/serialterm next to bin makes IsInstalledProgramFolder true for bin, as the
    // next assertion shows.
    ASSERT_TRUE(QDir(m_root.path()).mkpath("share/serialterm"));
    EXPECT_TRUE(core::IsInstalledProgramFolder(exeDir()));
    EXPECT_EQ(core::ChooseSettingsFilePath(exeDir(), configDir()), configDir() + "/vorfi.dll");
    EXPECT_EQ(core::ChooseLogFolder(exeDir(), dataDir), dataDir);
}

TEST(InstalledProgramFolder, SystemFoldersAndInstallationsOnly) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("prefix/bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("prefix/share/serialterm"));
    ASSERT_TRUE(QDir(root.path()).mkpath("build/app/help"));
    const struct {
        const char* name;
        QString folder;
        bool installed;
    } cases[] = {
        {"usr_bin", "/usr/bin", true},
        {"usr_bin_trailing_slash", "/usr/bin/", true},
        {"usr_bin_by_detour", "/usr/lib/../bin", true},
        {"usr_local_bin", "/usr/local/bin", true},
        {"installation_prefix", root.filePath("prefix/bin"), true},
        {"build_tree", root.filePath("build/app"), false},
        {"prefix_itself", root.filePath("prefix"), false},
        {"missing_folder", root.filePath("nowhere/bin"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::IsInstalledProgramFolder(c.folder), c.installed) << c.name;
}

TEST_F(SettingsLocation, PathInForceCanBeSet) {
    // SetSettingsFilePath changes the path that SettingsFilePath returns afterwards.
    core::SetSettingsFilePath(configDir() + "/vorfi.dll");
    EXPECT_EQ(core::SettingsFilePath(), configDir() + "/vorfi.dll");
}

} // namespace
