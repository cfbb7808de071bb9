/*
 * Formats a device's 6-byte address as its text key.
 */
#include "records/SubDevice.h"

#include <cstdio>

void FormatDeviceKey(const quint8* address, char (&mac)[14])
{
    // "M", 12 digits and the NUL fill the 14 bytes exactly.
    std::snprintf(mac, sizeof mac, "M%02x%02x%02x%02x%02x%02x", address[0], address[1],
                  address[2], address[3], address[4], address[5]);
}
