/*
 * Compares USB identities and formats a port's identity as its product text followed by its vendor
 * and product ids.
 */
#include "comm/DeviceIdentity.h"

namespace comm {

bool UsbIdentity::sameAdapter(const UsbIdentity& other) const {
    // An empty serial number never matches, not even another empty one.
    return !serialNumber.isEmpty() && vendorId == other.vendorId && productId == other.productId &&
           serialNumber == other.serialNumber;
}

QString PortDescription(const SerialPortEntry& entry) {
    if (!entry.usb)
        return {};
    const QString ids = QStringLiteral("(%1:%2)").arg(entry.usb->vendorId, entry.usb->productId);
    // With no product text only the ids are left.
    return entry.usb->product.isEmpty() ? ids : entry.usb->product + QLatin1Char(' ') + ids;
}

} // namespace comm
