// The watches over the system's ports, without a window: a lost port recognised when it comes
// back (by its path, or a USB adapter by its serial number under a new name), the texts told
// about a port, and the port list's entries.
#include "app/PortListView.h"
#include "app/PortListWatch.h"
#include "app/PortTexts.h"
#include "app/ReconnectWatch.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace apptest {
namespace {

using app::LostPort;
using comm::SerialPortEntry;
using comm::UsbIdentity;

// The two FTDI identities differ only in serial number, so only the serial tells them apart; the
// CH340 has an empty serial and can only be recognised by its path.
const UsbIdentity kFtdi{"0403", "6001", "A10KZ4QX", "FT232R USB UART"};
const UsbIdentity kOtherFtdi{"0403", "6001", "A10KZ4QY", "FT232R USB UART"};
const UsbIdentity kCh340{"1a86", "7523", "", "USB Serial"};

// Each case gives ReturnedPortText a lost port, the USB ports now listed and what sits at the lost
// path, and expects the text to reopen, or nullopt while the port counts as still away.
TEST(ReconnectRuleTest, APortIsBackByItsPathOrByItsAdapter) {
    const QString dev = QStringLiteral("/x/dev");
    const LostPort plain{"/tmp/link", "/tmp/link", {}};
    const LostPort ftdiByName{"ttyUSB0", "/dev/ttyUSB0", {"ttyUSB0", kFtdi}};
    const LostPort ftdiByPath{"/x/dev/ttyUSB0", "/x/dev/ttyUSB0", {"ttyUSB0", kFtdi}};
    const LostPort ftdiById{
        "/x/dev/serial/by-id/usb-FTDI-A10KZ4QX", "/x/dev/serial/by-id/usb-FTDI-A10KZ4QX", {"ttyUSB0", kFtdi}};
    const LostPort ch340{"ttyUSB0", "/dev/ttyUSB0", {"ttyUSB0", kCh340}};
    const QList<SerialPortEntry> none;
    const QList<SerialPortEntry> ftdiAt0{{"ttyUSB0", kFtdi}};
    const QList<SerialPortEntry> ftdiAt1{{"ttyS0", std::nullopt}, {"ttyUSB1", kFtdi}};
    const QList<SerialPortEntry> otherAt0{{"ttyUSB0", kOtherFtdi}};
    struct Case {
        const char* name;
        LostPort lost;
        QList<SerialPortEntry> present;
        // Going by the case names: nullopt means nothing is at the lost path, an empty string
        // means a node whose tty the class folder does not know, and otherwise it is the tty name
        // found there.
        std::optional<QString> ttyAtPath;
        std::optional<QString> reopen;
    };
    // Traced example: ftdiByPath was typed as "/x/dev/ttyUSB0"; its serial now shows up as
    // ttyUSB1, so the new name is joined to dev and "/x/dev/ttyUSB1" is expected. Typed as a bare
    // name, only the bare new name comes back.
    const Case cases[] = {
        {"path still absent", plain, none, std::nullopt, std::nullopt},
        {"path back, no tty the class knows", plain, none, QString(), QString("/tmp/link")},
        {"adapter without serial number: by its path", ch340, none, QString("ttyUSB0"), QString("ttyUSB0")},
        {"adapter back at its old name", ftdiByName, ftdiAt0, QString("ttyUSB0"), QString("ttyUSB0")},
        {"adapter back under a new name, typed as a name", ftdiByName, ftdiAt1, std::nullopt,
         QString("ttyUSB1")},
        {"adapter back under a new name, typed as a path", ftdiByPath, ftdiAt1, std::nullopt,
         QString("/x/dev/ttyUSB1")},
        {"a link that follows the adapter keeps its text", ftdiById, ftdiAt1, QString("ttyUSB1"),
         ftdiById.portText},
        {"another adapter at the old name", ftdiByName, otherAt0, QString("ttyUSB0"), std::nullopt},
        {"adapter away", ftdiByName, none, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ReturnedPortText(c.lost, c.present, c.ttyAtPath, dev), c.reopen) << c.name;
}

// Members are built in declaration order: m_dir first, then the fake sysfs under it, then the dev
// folder, so it exists before m_watch is constructed over it.
class ReconnectWatchTest : public ::testing::Test {
protected:
    QString DevicePath(const QString& name) const { return m_dir.filePath("dev/" + name); }
    // An empty file at the device path is enough for the watch to see the node as present, as the
    // polls after MakeNode show.
    void MakeNode(const QString& name) { testsupport::WriteFileBytes(DevicePath(name), ""); }
    void RemoveNode(const QString& name) { QFile::remove(DevicePath(name)); }

    QTemporaryDir m_dir;
    testsupport::FakeSysfs m_sysfs{m_dir.filePath("class/tty"), m_dir.filePath("devices")};
    bool m_dirMade = QDir().mkpath(m_dir.filePath("dev"));
    QStringList m_reopened;
    bool m_reopenSucceeds = false;
    // Every reopen attempt is recorded, and its result comes from m_reopenSucceeds; a false result
    // leaves the watch looking.
    app::ReconnectWatch m_watch{m_sysfs.classFolder(), m_dir.filePath("dev"), [this](const QString& text) {
                                    m_reopened.append(text);
                                    return m_reopenSucceeds;
                                }};
};

TEST_F(ReconnectWatchTest, LooksOnATimerUntilThePortIsOpenAgainOrTheWatchIsCancelled) {
    EXPECT_FALSE(m_watch.active());
    EXPECT_FALSE(m_watch.timer().isActive());
    // start arms the timer at once, and its interval must fall between 200 and 500 ms.
    m_watch.start(LostPort{DevicePath("link"), DevicePath("link"), {}});
    EXPECT_TRUE(m_watch.active());
    EXPECT_TRUE(m_watch.timer().isActive());
    EXPECT_GE(m_watch.timer().interval(), 200);
    EXPECT_LE(m_watch.timer().interval(), 500);

    m_watch.poll();
    EXPECT_TRUE(m_reopened.isEmpty()); // not back yet
    MakeNode("link");
    // With reopening failing, each poll tries again, which gives two recorded attempts here.
    m_watch.poll(); // back, but it cannot be opened yet: tried again at the next look
    m_watch.poll();
    EXPECT_EQ(m_reopened, QStringList(2, DevicePath("link")));
    EXPECT_TRUE(m_watch.active());
    m_reopenSucceeds = true;
    // The first successful reopen ends the watch: it is no longer active and its timer stops, so
    // later polls do nothing.
    m_watch.poll();
    EXPECT_EQ(m_reopened.size(), 3);
    EXPECT_FALSE(m_watch.active());
    EXPECT_FALSE(m_watch.timer().isActive());
    m_watch.poll(); // nothing watched: nothing done
    EXPECT_EQ(m_reopened.size(), 3);

    m_watch.start(LostPort{DevicePath("link"), DevicePath("link"), {}});
    // cancel has the same effect as success, except that no reopen is tried.
    m_watch.cancel();
    EXPECT_FALSE(m_watch.active());
    EXPECT_FALSE(m_watch.timer().isActive());
    m_watch.poll();
    EXPECT_EQ(m_reopened.size(), 3);
}

TEST_F(ReconnectWatchTest, AnAdapterIsFoundUnderTheNameItComesBackWith) {
    m_sysfs.plugUsb("ttyUSB0", {"0403", "6001", "A10KZ4QX", "FT232R USB UART"});
    MakeNode("ttyUSB0");
    // The identity is read while the adapter is still plugged in; after the unplug below, sysfs no
    // longer has it.
    const comm::PortIdentity identity =
        comm::IdentifyDevicePath(m_sysfs.classFolder(), DevicePath("ttyUSB0"));
    ASSERT_EQ(identity.ttyName, "ttyUSB0");
    m_watch.start(LostPort{"ttyUSB0", DevicePath("ttyUSB0"), identity});
    m_sysfs.unplug("ttyUSB0");
    RemoveNode("ttyUSB0");
    // The adapter and its node are gone, so this poll finds nothing to reopen.
    m_watch.poll();

    // Another adapter of the same model takes the old name: not ours.
    m_sysfs.plugUsb("ttyUSB0", {"0403", "6001", "A10KZ4QY", "FT232R USB UART", "1-3"});
    MakeNode("ttyUSB0");
    m_watch.poll();
    EXPECT_TRUE(m_reopened.isEmpty());

    m_sysfs.plugUsb("ttyUSB1", {"0403", "6001", "A10KZ4QX", "FT232R USB UART", "1-2"});
    MakeNode("ttyUSB1");
    m_reopenSucceeds = true;
    m_watch.poll();
    // The lost port was typed as the bare name "ttyUSB0", so the adapter is reopened under its
    // bare new name.
    EXPECT_EQ(m_reopened, QStringList{"ttyUSB1"});
    EXPECT_FALSE(m_watch.active());
}

// Absent, busy and failed probes append a reason line to the general message. A denied probe gets
// its own message about the dialout group instead. For other errors the reason is the system's
// error text followed by the code (EIO is 5 here).
TEST(PortTextsTest, EachRefusalTellsItsReason) {
    const QString path = QStringLiteral("/dev/ttyUSB0");
    const QString general = QStringLiteral("串口打开错误，请检查串口是否被占用,串口号是否正确！");
    struct Case {
        const char* name;
        comm::PortProbe probe;
        QString message;
    };
    const Case cases[] = {
        {"absent", {comm::PortAccess::Absent, ENOENT}, general + "\n原因：串口设备 /dev/ttyUSB0 不存在。"},
        {"busy", {comm::PortAccess::Busy, EBUSY}, general + "\n原因：串口 /dev/ttyUSB0 已被其他程序占用。"},
        {"no rights",
         {comm::PortAccess::Denied, EACCES},
         "串口打开错误，没有访问串口 /dev/ttyUSB0 的权限！\n"
         "请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），重新登录后再试。"},
        {"anything else",
         {comm::PortAccess::Failed, EIO},
         general + "\n原因：Input/output error（错误码 5）。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ProbeFailureMessage(c.probe, path), c.message) << c.name;
}

// ShowPortEntries stores only the port name as an item's text; the delegate adds product and
// vid:pid for display. Typed text and cursor position survive a refresh.
TEST(PortListTest, EntriesShowTheDeviceWhileTheFieldKeepsWhatWasTyped) {
    QComboBox list;
    list.setEditable(true);
    list.setItemDelegate(new app::PortEntryDelegate(&list));
    list.setEditText("ttyACM9");
    list.lineEdit()->setCursorPosition(3);
    app::ShowPortEntries(list, {{"ttyS0", std::nullopt}, {"ttyUSB0", kFtdi}});
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), "ttyUSB0");
    EXPECT_EQ(app::PortEntryDelegate::shownText(list.model()->index(0, 0)), "ttyS0");
    EXPECT_EQ(app::PortEntryDelegate::shownText(list.model()->index(1, 0)),
              "ttyUSB0  FT232R USB UART (0403:6001)");
    EXPECT_EQ(list.currentText(), "ttyACM9");
    EXPECT_EQ(list.lineEdit()->cursorPosition(), 3);

    list.setCurrentIndex(1); // chosen from the list: the name alone
    EXPECT_EQ(list.currentText(), "ttyUSB0");
    // Removing the selected port, or every port, leaves the edit text unchanged.
    app::ShowPortEntries(list, {{"ttyS0", std::nullopt}});
    EXPECT_EQ(list.currentText(), "ttyUSB0"); // the port went; the field keeps its name
    EXPECT_EQ(list.count(), 1);
    app::ShowPortEntries(list, {});
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentText(), "ttyUSB0");
}

// The watch hands over the list only when it differs from the last one shown. If the callback
// returns false, the change is not recorded, so it is offered again at the next poll.
TEST(PortListTest, AChangedListIsShownAtTheNextLookUnlessItCannotBeShownNow) {
    QTemporaryDir dir;
    testsupport::FakeSysfs sysfs(dir.filePath("class/tty"), dir.filePath("devices"));
    sysfs.addPlain("ttyAMA0");
    QList<QList<SerialPortEntry>> shown;
    bool canShow = true;
    app::PortListWatch watch(sysfs.classFolder(), [&](const QList<SerialPortEntry>& ports) {
        if (canShow)
            shown.append(ports);
        return canShow;
    });
    // The list passed to start is the baseline, so an unchanged first poll shows nothing.
    watch.start(comm::ListSerialPorts(sysfs.classFolder()));
    EXPECT_TRUE(watch.timer().isActive());
    EXPECT_EQ(watch.timer().interval(), app::kPortListPollMs);
    watch.poll();
    EXPECT_TRUE(shown.isEmpty()); // nothing changed

    sysfs.plugUsb("ttyUSB0", {"0403", "6001", "A10KZ4QX", "FT232R USB UART"});
    canShow = false;
    // Refused here, the same two-entry list is delivered exactly once by the next poll, and a
    // third poll with no change delivers nothing.
    watch.poll();
    canShow = true;
    watch.poll();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].size(), 2);
    EXPECT_EQ(shown[0][1].name, "ttyUSB0");
    watch.poll();
    EXPECT_EQ(shown.size(), 1);

    sysfs.unplug("ttyUSB0");
    // Unplugging is a change as well, so the list shrinks back to the plain ttyAMA0 entry.
    watch.poll();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], (QList<SerialPortEntry>{{"ttyAMA0", std::nullopt}}));
}

} // namespace
} // namespace apptest
