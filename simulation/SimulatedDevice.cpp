/*
 * Builds a device's identity strings and interface path, wraps them in a simulated HID device, and
 * answers what is written to it. A written report passes from the HID device's reply handler
 * through the shared Link to answer(), which tries the kind's own commands and then the common
 * ones. Two mutexes are taken in that order: the Link's, which keeps the object alive during an
 * answer, and m_Mutex, which guards the state the answers read and change. Construction leaves the
 * device off the bus; plug() and unplug() move it on and off.
 */
#include "simulation/SimulatedDevice.h"

#include "simulation/SimulatedReportBytes.h"

#include "platform/HidDevice.h"
#include "platform/SimulatedHidBus.h"

#include <QDebug>

namespace {

constexpr int kDescriptorLength = 64;
constexpr int kAddressRecordLength = 16;
constexpr int kTypeRecordLength = 56;

std::vector<std::uint8_t> toBytes(const QByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

QString hexOf(const SimulatedDevice::Report& report)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(report.data()), qsizetype(report.size())).toHex(' '));
}

} // namespace

// The reply handler's way to the device object; null once the object goes.
struct SimulatedDevice::Link {
    std::mutex mutex;
    SimulatedDevice* device = nullptr;
};

// The extents are split: the low 16 bits lie little-endian in bytes 0-3 and the top 8 bits in
// bytes 10 and 11. A maxX of 105000 (0x019A28) gives 28 9A in bytes 0-1 and 01 in byte 10. Bits
// above the 24th are dropped.
QByteArray SimulatedIdentity::descriptor(quint32 maxX, quint32 maxY, quint16 pressure, quint16 lpi)
{
    QByteArray d(kDescriptorLength, '\0');
    d[0] = char(maxX & 0xFF);
    d[1] = char((maxX >> 8) & 0xFF);
    d[2] = char(maxY & 0xFF);
    d[3] = char((maxY >> 8) & 0xFF);
    d[6] = char(pressure & 0xFF);
    d[7] = char(pressure >> 8);
    d[8] = char(lpi & 0xFF);
    d[9] = char(lpi >> 8);
    d[10] = char((maxX >> 16) & 0xFF);
    d[11] = char((maxY >> 16) & 0xFF);
    return d;
}

// Cuts a longer address to six bytes and fills a shorter one with zeros, so address() reads six
// bytes back from the record either way.
QByteArray SimulatedIdentity::addressRecord(const QByteArray& address)
{
    QByteArray record = address.left(SimulatedReport::AddressLength);
    record.resize(kAddressRecordLength, '\0');
    return record;
}

QByteArray SimulatedIdentity::typeRecord(quint8 type, quint8 remoteKind)
{
    QByteArray record(kTypeRecordLength, '\0');
    record[1] = char(type);
    record[4] = char(remoteKind);
    return record;
}

SimulatedIdentity SimulatedIdentity::ofKind(const SimulatedDeviceKind& kind, const QByteArray& address, int instance)
{
    constexpr quint16 kLpi = 5080;
    SimulatedIdentity identity;
    identity.productId = kind.productId;
    identity.interfaceNumber = kind.interfaceNumber;
    identity.instance = instance;
    identity.product = kind.product;
    // A kind with no width gets an empty string 100, which makeHidDevice then does not set at all.
    identity.string100 = kind.maxX ? descriptor(kind.maxX, kind.maxY, kind.pressure, kLpi) : QByteArray();
    identity.string103 = addressRecord(address);
    identity.string110 = typeRecord(kind.type);
    return identity;
}

// The path is the key on the bus, so two devices of one kind need different instance numbers.
QString SimulatedIdentity::path() const
{
    return QString::asprintf("\\\\?\\hid#vid_3b9e&pid_%04x&mi_%02x#7&%x&0&0000#"
                             "{4d1e55b2-f16f-11cf-88cb-001111000030}",
                             productId, interfaceNumber, instance);
}

std::shared_ptr<platform::SimulatedHidDevice> SimulatedIdentity::makeHidDevice() const
{
    using platform::HidDevice;
    auto device = std::make_shared<platform::SimulatedHidDevice>(SimulatedDevice::ReportLength);
    device->setIdleRead(platform::SimulatedHidDevice::IdleRead::RealWait);
    device->setString(HidDevice::StringKind::Manufacturer, L"Stylora");
    device->setString(HidDevice::StringKind::Product, product);
    device->setIndexedString(3, L"SN0042");
    device->setIndexedString(4, L"PRJ1");
    device->setIndexedString(5, L"FW1.2");
    if (!string100.isEmpty())
        device->setIndexedStringBytes(100, toBytes(string100));
    device->setIndexedStringBytes(103, toBytes(string103));
    device->setIndexedStringBytes(110, toBytes(string110));
    device->setIndexedStringBytes(131, std::vector<std::uint8_t>(8, 0x31));
    return device;
}

SimulatedDevice::SimulatedDevice(const SimulatedIdentity& identity)
    : m_Identity(identity)
    , m_pDevice(identity.makeHidDevice())
    , m_pLink(std::make_shared<Link>())
    , m_Path(identity.path().toStdString())
{
    // The link must point here before a handler can use it. The device must not be plugged in at
    // this point, since answerOwn is pure virtual until the concrete kind has been constructed.
    m_pLink->device = this;
    attach(*m_pDevice);
}

void SimulatedDevice::attach(platform::SimulatedHidDevice& other)
{
    // The handler captures the link and not this object, because the HID device can live longer.
    // The link's mutex stays locked for the whole answer, which is what makes Detach wait for it.
    other.setReplyHandler([link = m_pLink](const Report& written) {
        std::lock_guard lock(link->mutex);
        return link->device ? link->device->answer(written) : Replies{};
    });
}

SimulatedDevice::~SimulatedDevice()
{
    // By now the concrete kind's part is already destroyed, so this call comes too late to protect
    // its answerOwn; that is why each kind detaches in its own destructor. Cutting the link twice
    // does no harm.
    Detach();
    unplug();
}

void SimulatedDevice::Detach()
{
    // Must not be called from within an answer: that thread already holds this mutex, which is not
    // recursive.
    std::lock_guard lock(m_pLink->mutex);
    m_pLink->device = nullptr;
}

QString SimulatedDevice::path() const
{
    return QString::fromStdString(m_Path);
}

QString SimulatedDevice::name() const
{
    std::lock_guard lock(m_Mutex);
    return m_Name;
}

void SimulatedDevice::setName(const QString& name)
{
    std::lock_guard lock(m_Mutex);
    m_Name = name;
}

void SimulatedDevice::plug()
{
    if (m_bPlugged)
        return;
    // A device that was unplugged comes back whole.
    m_pDevice->setRemoved(false);
    // Added only after the removed state is cleared, so whoever opens the device on its arrival
    // finds one that works.
    platform::SimulatedHidBus::instance().add(m_Path, m_pDevice);
    m_bPlugged = true;
}

void SimulatedDevice::unplug()
{
    if (!m_bPlugged)
        return;
    // An interface still held open fails its reads and writes, as a pulled device's do.
    m_pDevice->setRemoved(true);
    platform::SimulatedHidBus::instance().remove(m_Path);
    m_bPlugged = false;
}

bool SimulatedDevice::isPlugged() const
{
    return m_bPlugged;
}

void SimulatedDevice::feed(const QByteArray& report)
{
    m_pDevice->queueInputReport(toBytes(report));
}

SimulatedDevice::Replies SimulatedDevice::answer(const Report& written)
{
    Replies replies;
    std::lock_guard lock(m_Mutex);
    // The size test comes first because it guards written[0]. The kind's own commands go before
    // the common ones, so a kind can answer a common command differently. m_Mutex is held
    // throughout, so answerOwn must not call the locking getters such as name() or sleepMinutes().
    if (written.size() < 2 || written[0] != SimulatedReport::ReportId || (!answerOwn(written, replies) && !answerCommon(written, replies))) {
        m_UnknownCommands << hexOf(written);
        qDebug().noquote() << "simulated" << m_Name << "has no answer to" << hexOf(written);
    }
    return replies;
}

bool SimulatedDevice::answerCommon(const Report& w, Replies& replies)
{
    // Bytes past the end read as zero, so a short report 02 B4 08 counts as the sleep-time query
    // 02 B4 08 00.
    const auto at = [&](std::size_t i) { return i < w.size() ? w[i] : std::uint8_t(0); };
    // Known but without a reply: returning true keeps it out of the unknown commands.
    if (at(1) == SimulatedReport::StartStop)
        return true;
    if (at(1) != SimulatedReport::Settings)
        return false;
    switch (at(2)) {
    case SimulatedReport::SleepTime:
        if (at(3) == SimulatedReport::Query)
            replies.push_back(reply({SimulatedReport::Settings, SimulatedReport::SleepTime, 0x00, std::uint8_t(m_SleepMinutes)}));
        else if (at(3) == SimulatedReport::Set)
            m_SleepMinutes = at(4);
        else
            return false;
        return true;
    case SimulatedReport::LightColor:
        // Bytes FF 80 00 at 6-8 give 0xFF8000. The -1 that stands for no colour yet cannot come
        // out of this.
        m_LightColor = at(6) << 16 | at(7) << 8 | at(8);
        log(lightName() + QStringLiteral(" %1 %2 %3").arg(at(6)).arg(at(7)).arg(at(8)));
        return true;
    case SimulatedReport::Pair:
        // The address is copied straight from the buffer, without the zero filling of at(), so the
        // report must have at least 14 bytes.
        if (at(3) != 0 || w.size() < 8 + std::size_t(SimulatedReport::AddressLength))
            return false;
        // The device learns the receiver it is paired to.
        m_PairedReceiver = QByteArray(reinterpret_cast<const char*>(w.data() + 8), SimulatedReport::AddressLength);
        log(QStringLiteral("paired to the receiver at %1").arg(QString::fromLatin1(m_PairedReceiver.toHex())));
        return true;
    case SimulatedReport::Unpair:
        m_PairedReceiver.clear();
        log(QStringLiteral("unpaired"));
        return true;
    default:
        return false;
    }
}

// Kept apart from answerCommon because not every device has a battery; a kind that has one calls
// this from its answerOwn.
bool SimulatedDevice::answerStateQuery(const Report& w, Replies& replies) const
{
    if (w.size() < 4 || w[1] != SimulatedReport::Settings || w[2] != SimulatedReport::StateQuery
        || w[3] != SimulatedReport::Query)
        return false;
    replies.push_back(reply({SimulatedReport::Battery, 0x01, std::uint8_t(m_BatteryLevel), std::uint8_t(m_bCharging ? 1 : 0)}));
    return true;
}

void SimulatedDevice::setBattery(int level, bool charging)
{
    std::lock_guard lock(m_Mutex);
    m_BatteryLevel = level;
    m_bCharging = charging;
}

SimulatedDevice::Report SimulatedDevice::reply(std::initializer_list<std::uint8_t> fromByte1) const
{
    Report r(ReportLength, 0);
    r[0] = SimulatedReport::ReportId;
    std::size_t i = 1;
    for (std::uint8_t b : fromByte1) {
        // Only bytes 1-11 are free before the address, and further values are dropped. A battery
        // reply at level 80 starts 02 F2 01 50 00, then zeros up to the address at byte 12.
        if (i < ReportAddressOffset)
            r[i++] = b;
    }
    const QByteArray a = m_Identity.address();
    for (int k = 0; k < SimulatedReport::AddressLength && k < a.size(); ++k)
        r[ReportAddressOffset + k] = std::uint8_t(a[k]);
    return r;
}

// Reads m_Name directly because answerCommon calls it holding m_Mutex; going through name() would
// lock the mutex twice.
void SimulatedDevice::log(const QString& text) const
{
    qInfo().noquote() << "simulated" << m_Name + ':' << text;
}

int SimulatedDevice::sleepMinutes() const
{
    std::lock_guard lock(m_Mutex);
    return m_SleepMinutes;
}

int SimulatedDevice::lightColor() const
{
    std::lock_guard lock(m_Mutex);
    return m_LightColor;
}

QByteArray SimulatedDevice::pairedReceiver() const
{
    std::lock_guard lock(m_Mutex);
    return m_PairedReceiver;
}

QStringList SimulatedDevice::unknownCommands() const
{
    std::lock_guard lock(m_Mutex);
    return m_UnknownCommands;
}
