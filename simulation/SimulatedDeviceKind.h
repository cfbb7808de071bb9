#pragma once

// The kinds of simulated device, one for each interface the program's model table knows:
// the identity a device of the kind shows on the simulated HID bus (product id, interface
// number, type code, extents) and the name STYLORA_SIMULATED_DEVICES calls it by.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

struct SimulatedDeviceKind {
    enum class Role { PenTablet, PenDisplay, KeyPod, Receiver };

    const char* name;      // as STYLORA_SIMULATED_DEVICES names it
    Role role;
    quint16 productId;
    quint8 interfaceNumber; // of the interface path ("mi_02")
    quint8 type;           // the device type code (byte 1 of indexed string 110)
    quint32 maxX, maxY;    // the descriptor record's extents
    quint16 pressure;
    const wchar_t* product; // the HID product string
    const char* monitorModel; // a pen display's model code in its monitor id; else null

    // The kind of that name (case-insensitive), or null.
    static const SimulatedDeviceKind* find(QStringView name);
    // Every kind, in the model table's order.
    static const SimulatedDeviceKind* all(int* count);
    static QStringList names();

    bool isPairable() const { return role == Role::PenTablet || role == Role::KeyPod; }
};
