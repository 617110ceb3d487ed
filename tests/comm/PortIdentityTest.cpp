// What the system tells about a serial port's device: the USB identity from a made-up sysfs
// tree, the description the port list shows, and which tty a device path opens.
#include "comm/PortNames.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using comm::SerialPortEntry;
using comm::UsbIdentity;
using testsupport::FakeUsbDevice;

// The three USB devices differ in what they leave empty (nothing, the serial number, the product
// string), so the description and serial can be checked for each case; the last field names the
// device's folder under devices/usb1, which unplug removes.
const FakeUsbDevice kFtdi{"0403", "6001", "A10KZ4QX", "FT232R USB UART", "1-2"};
const FakeUsbDevice kCh340{"1a86", "7523", "", "USB Serial", "1-3"}; // no serial number
const FakeUsbDevice kAcm{"2341", "0043", "95635333", "", "1-4"};     // no product string

class PortIdentityTest : public ::testing::Test {
protected:
    // Declared before m_sysfs so it exists when m_sysfs takes its paths; the folder and the whole
    // made-up tree go away with the fixture, so each test starts empty.
    QTemporaryDir m_dir;
    testsupport::FakeSysfs m_sysfs{m_dir.filePath("class/tty"), m_dir.filePath("devices")};
};

TEST_F(PortIdentityTest, ListShowsEachPortWithItsUsbDevice) {
    m_sysfs.plugUsb("ttyUSB0", kFtdi);
    m_sysfs.plugUsb("ttyUSB1", kCh340);
    m_sysfs.plugUsb("ttyACM0", kAcm);
    m_sysfs.addPlain("ttyAMA0");
    // Plugged as USB0, USB1, ACM0, AMA0 but expected as ACM0, AMA0, USB0, USB1, so the list comes
    // back sorted by name, not in plug order.
    const QList<SerialPortEntry> ports = comm::ListSerialPorts(m_sysfs.classFolder());
    ASSERT_EQ(ports.size(), 4);
    struct Expected {
        QString name;
        QString description;
        QString serial;
    };
    // A description is the product text, a space and "(vendor:product)"; with no product text it
    // is the bracket alone, and a port without a USB device gets an empty description.
    const Expected expected[] = {
        {"ttyACM0", "(2341:0043)", "95635333"},
        {"ttyAMA0", "", ""},
        {"ttyUSB0", "FT232R USB UART (0403:6001)", "A10KZ4QX"},
        {"ttyUSB1", "USB Serial (1a86:7523)", ""},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ports[i].name, expected[i].name);
        EXPECT_EQ(comm::PortDescription(ports[i]), expected[i].description) << expected[i].name.toStdString();
        EXPECT_EQ(ports[i].usb ? ports[i].usb->serialNumber : QString(), expected[i].serial)
            << expected[i].name.toStdString();
    }
    // Index 1 is ttyAMA0: a plain port has no USB identity at all, not merely an empty serial.
    EXPECT_FALSE(ports[1].usb);
    EXPECT_EQ(comm::EnumSerialPortNames(m_sysfs.classFolder()),
              (QStringList{"ttyACM0", "ttyAMA0", "ttyUSB0", "ttyUSB1"}));
}

TEST_F(PortIdentityTest, TheSameAdapterNeedsASerialNumberBothShare) {
    const UsbIdentity ftdi{"0403", "6001", "A10KZ4QX", "FT232R USB UART"};
    struct Case {
        const char* name;
        UsbIdentity other;
        bool same;
    };
    // Only the product text may differ; vendor, product id and serial number must all match.
    const Case cases[] = {
        {"itself under another product text", {"0403", "6001", "A10KZ4QX", ""}, true},
        {"another serial number", {"0403", "6001", "A10KZ4QY", "FT232R USB UART"}, false},
        {"another product id", {"0403", "6015", "A10KZ4QX", "FT232R USB UART"}, false},
        {"another vendor", {"0404", "6001", "A10KZ4QX", "FT232R USB UART"}, false},
    };
    // Each case is checked both ways, so the comparison must not depend on which side is asked.
    for (const Case& c : cases) {
        EXPECT_EQ(ftdi.sameAdapter(c.other), c.same) << c.name;
        EXPECT_EQ(c.other.sameAdapter(ftdi), c.same) << c.name;
    }
    const UsbIdentity ch340{"1a86", "7523", "", "USB Serial"};
    // An empty serial number never matches, not even the same identity compared with itself.
    EXPECT_FALSE(ch340.sameAdapter(ch340)); // two of one model look alike
}

TEST_F(PortIdentityTest, ADevicePathLeadsToItsTty) {
    m_sysfs.plugUsb("ttyUSB0", kFtdi);
    const QString dev = m_dir.filePath("dev");
    QDir().mkpath(dev + "/serial/by-id");
    QDir().mkpath(dev + "/link");
    // An empty file is enough: it only has to exist for the by-id link to resolve.
    testsupport::WriteFileBytes(dev + "/ttyUSB0", "");
    ASSERT_TRUE(
        QFile::link(dev + "/ttyUSB0", dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KZ4QX-if00-port0"));
    // A link named like the tty, leading where the class has no entry (a pseudo-terminal).
    ASSERT_TRUE(QFile::link("/dev/null", dev + "/link/ttyUSB0"));

    for (const QString& path :
         {dev + "/ttyUSB0", dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KZ4QX-if00-port0",
          dev + "/link/ttyUSB0"}) {
        // All three paths give ttyUSB0, including the link that leads to /dev/null, so the link's
        // own name is matched against the class when its target has none.
        const comm::PortIdentity identity = comm::IdentifyDevicePath(m_sysfs.classFolder(), path);
        EXPECT_EQ(identity.ttyName, "ttyUSB0") << path.toStdString();
        ASSERT_TRUE(identity.usb) << path.toStdString();
        EXPECT_EQ(identity.usb->serialNumber, "A10KZ4QX");
    }
    // The class has no entry named null, so the identity stays empty.
    const comm::PortIdentity unknown = comm::IdentifyDevicePath(m_sysfs.classFolder(), "/dev/null");
    EXPECT_EQ(unknown.ttyName, "");
    EXPECT_FALSE(unknown.usb);

    // Unplugging removes both the class entry and the device folder.
    m_sysfs.unplug("ttyUSB0");
    EXPECT_TRUE(comm::ListSerialPorts(m_sysfs.classFolder()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("devices/usb1/1-2")));
}

} // namespace
