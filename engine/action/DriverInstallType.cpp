/*
 * Looks up one text value in the 64-bit view of the machine registry and converts it to a number,
 * answering 0 on failure, so a caller cannot tell a stored 0 from an unreadable value.
 */
#include "engine/action/DriverInstallType.h"

#include "engine/action/ActionLog.h"
#include "platform/Registry.h"

#include <QString>

namespace {

constexpr char kDriverInfoKey[] = "SOFTWARE\\Stylora\\DriverInfo";
constexpr char kDriverVersionValue[] = "DriverVerionID";
// The value is read into a buffer of this size: a longer text is no value.
constexpr std::size_t kValueBufferBytes = 256;

} // namespace

quint32 GetDriverInstallType()
{
    using platform::RegStatus;
    std::string text;
    const RegStatus status = platform::Registry::readString(platform::RegHive::LocalMachine, kDriverInfoKey,
                                                            kDriverVersionValue, text, platform::RegView::Force64);
    if (status == RegStatus::NoKey || status == RegStatus::Failed) {
        qCDebug(lcAction) << "RegOpenKeyEx DriverInfo failed:" << int(status);
        return 0;
    }
    // The longest text accepted has 255 characters; one of 256 already counts as no value.
    if (status != RegStatus::Ok || text.size() >= kValueBufferBytes) {
        qCDebug(lcAction) << "读取注册表中KEY 失败";
        return 0;
    }
    qCDebug(lcAction) << " DriverInfo InstallType:" << text.c_str();
    bool ok = false;
    // Base 10 is fixed, so "0x8" fails the conversion and gives 0.
    const quint32 value = QString::fromStdString(text).toUInt(&ok, 10);
    return ok ? value : 0;
}
