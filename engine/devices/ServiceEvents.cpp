/*
 * Opens the named events shared with the service, announces this program's start through one of
 * them, and looks in the registry for the other vendor's driver.
 */
#include "engine/devices/ServiceEvents.h"

#include "platform/Registry.h"

#include <QDebug>
#include <QString>

#include <string>

bool ServiceEvents::Open()
{
    m_WacomConnect = platform::NamedEvent::open(WacomConnectName);
    m_DravikConnect = platform::NamedEvent::open(DravikConnectName);
    m_DriverOpen = platform::NamedEvent::open(DriverOpenName);
    if (m_DriverOpen.isValid())
        m_DriverOpen.set();
    return OtherDriverInstalled();
}

bool ServiceEvents::OtherDriverInstalled()
{
    std::string version;
    const platform::RegStatus status = platform::Registry::readString(
        platform::RegHive::LocalMachine, OtherDriverKey, "DisplayVersion", version, platform::RegView::Force64);
    // With the limit of 256 bytes, 127 units pass ((127 + 1) * 2 = 256), while 128 need 258 and
    // count as not installed.
    const QString text = QString::fromUtf8(version.data(), qsizetype(version.size()));
    // UTF-16 units with the terminator must fit the buffer.
    if (status != platform::RegStatus::Ok || (text.size() + 1) * 2 > DisplayVersionBufferBytes) {
        qDebug() << "读取注册表中KEY 失败";
        return false;
    }
    qDebug() << "Wacom Driver Install DisplayVersion:" << text;
    return true;
}
