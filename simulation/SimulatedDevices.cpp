/*
 * Makes a set of simulated devices from environment text, puts them on the bus, feeds them
 * recorded reports on a timer and obeys plug commands from a control file. add() parses entries
 * and make() appends a device for each; plugAll() then connects them and starts the feeding. A
 * device paired to a receiver never goes on the bus itself: its slot in the receiver is marked
 * linked, and its reports travel through the receiver. All of this works on the one list
 * m_Devices, in which a receiver stands before its paired devices.
 */
#include "simulation/SimulatedDevices.h"

#include "simulation/ReportScript.h"
#include "simulation/SimulatedKeyPod.h"
#include "simulation/SimulatedPenDisplay.h"
#include "simulation/SimulatedReceiver.h"
#include "simulation/SimulatedReportBytes.h"
#include "simulation/SimulatedTablet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>

namespace {

constexpr int kMaxCount = 16;
// Each device adds its index in the list to this, which keeps the interface paths apart: the third
// device gets 1f2e3d4e.
constexpr int kFirstInstance = 0x1f2e3d4c;
// The same address a default SimulatedIdentity carries.
const QByteArray kFirstTabletAddress = QByteArray::fromHex("0123456789ab");

struct Part {
    const SimulatedDeviceKind* kind = nullptr;
    int count = 1;
    QString file;
};

// "kind", "kind*N", "kind=FILE", "kind*N=FILE".
bool parsePart(const QString& text, Part* part, QString* why)
{
    // Only the first "=" divides, so a file name may hold "=" or "*". It cannot hold "," or "+",
    // because add() and parseEntry have already split the text there. "keypod*2=keys.txt" gives
    // two Key Pods that each play the whole file.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString head = (equals < 0 ? text : text.left(equals)).trimmed();
    part->file = equals < 0 ? QString() : text.mid(equals + 1).trimmed();
    const QStringList nameAndCount = head.split(QLatin1Char('*'));
    // split() returns at least one piece even for empty text, so the first element exists; an
    // empty name is then refused as an unknown kind.
    part->kind = SimulatedDeviceKind::find(nameAndCount[0].trimmed());
    if (!part->kind) {
        *why = QStringLiteral("\"%1\" is not a kind of simulated device (%2)")
                   .arg(nameAndCount[0].trimmed(), SimulatedDeviceKind::names().join(QStringLiteral(", ")));
        return false;
    }
    if (nameAndCount.size() > 2) {
        *why = QStringLiteral("\"%1\" has more than one count").arg(head);
        return false;
    }
    if (nameAndCount.size() == 2) {
        bool ok = false;
        // toInt gives 0 on text that is no number, so ok tells that case apart, though both end in
        // the same message. Without a "*" the count stays 1.
        part->count = nameAndCount[1].trimmed().toInt(&ok);
        if (!ok || part->count < 1 || part->count > kMaxCount) {
            *why = QStringLiteral("\"%1\" is not a count from 1 to %2").arg(nameAndCount[1].trimmed()).arg(kMaxCount);
            return false;
        }
    }
    if (equals >= 0 && part->file.isEmpty()) {
        *why = QStringLiteral("\"%1\" names no file after \"=\"").arg(text.trimmed());
        return false;
    }
    return true;
}

// An entry: a device (with its count), or a receiver followed by what is paired to its slots.
bool parseEntry(const QString& text, QList<Part>* parts, QString* why)
{
    // Empty pieces are kept on purpose of the check in parsePart: "receiver+" has an empty second
    // piece and is refused.
    for (const QString& piece : text.split(QLatin1Char('+'))) {
        Part part;
        if (!parsePart(piece, &part, why))
            return false;
        parts->append(part);
    }
    if (parts->size() == 1)
        return true;
    // A count on the receiver would leave open which of them the paired devices belong to, so
    // "receiver*2+tablet" is refused, while "receiver*2" alone has already returned above.
    if (parts->first().kind->role != SimulatedDeviceKind::Role::Receiver || parts->first().count != 1) {
        *why = QStringLiteral("only one receiver has devices paired to it with \"+\"");
        return false;
    }
    int paired = 0;
    for (qsizetype i = 1; i < parts->size(); ++i) {
        if (!parts->at(i).kind->isPairable()) {
            *why = QStringLiteral("a %1 cannot be paired to the receiver").arg(QLatin1String(parts->at(i).kind->name));
            return false;
        }
        // Counts add up over the parts: "receiver+keypod*2" fills both slots,
        // "receiver+tablet+keypod*2" needs three and is refused.
        paired += parts->at(i).count;
    }
    if (paired > SimulatedReceiver::SlotCount) {
        *why = QStringLiteral("the receiver has two slots, not %1").arg(paired);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SimulatedDevices> SimulatedDevices::FromEnvironment()
{
    const QString text = qEnvironmentVariable(DevicesVariable);
    const QString tabletFile = qEnvironmentVariable(TabletVariable);
    // Without either variable there is no object at all, so callers must expect null. With one
    // set, an object comes back even if every entry was left out.
    if (text.trimmed().isEmpty() && tabletFile.isEmpty())
        return nullptr;
    auto devices = std::make_unique<SimulatedDevices>();
    // The tablet of STYLORA_SIMULATED_TABLET is the first medium tablet, as it always was.
    if (!tabletFile.isEmpty())
        devices->make(*SimulatedDeviceKind::find(u"tablet"), tabletFile, QString::fromLatin1(TabletVariable));
    // The order matters: the tablet above has to be made first to get number 1 and the first
    // tablet's address, and all devices must exist before plugAll connects them.
    devices->add(text);
    devices->plugAll();
    const QString control = qEnvironmentVariable(ControlVariable);
    if (!control.isEmpty())
        devices->watchControlFile(control);
    return devices;
}

SimulatedDevices::SimulatedDevices(QObject* parent)
    : QObject(parent)
{
    m_FeedTimer.setInterval(FeedIntervalMs);
    connect(&m_FeedTimer, &QTimer::timeout, this, &SimulatedDevices::feedNext);
}

SimulatedDevices::~SimulatedDevices()
{
    m_FeedTimer.stop();
    // The paired devices go before their receivers (its peer finder reads this list).
    for (auto it = m_Devices.rbegin(); it != m_Devices.rend(); ++it)
        (*it)->device.reset();
}

// A bad entry is logged and counted, and the others are still made. An entry is parsed whole
// before its first device is made, so a mistake in its last part leaves nothing behind. Returns
// how many entries were left out.
int SimulatedDevices::add(const QString& text, const QString& source)
{
    int leftOut = 0;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty())
            continue;
        QList<Part> parts;
        QString why;
        if (!parseEntry(entry, &parts, &why)) {
            qInfo("%s: \"%s\" left out: %s", qPrintable(source), qPrintable(entry.trimmed()), qPrintable(why));
            ++leftOut;
            continue;
        }
        const Part& first = parts.first();
        for (int n = 0; n < first.count; ++n) {
            // This reference stays good while further make() calls grow the list, because the list
            // holds pointers to the Held objects.
            Held& held = make(*first.kind, first.file, source);
            // Null for other kinds, but the loop below has parts to go through only when
            // parseEntry found a receiver in front.
            auto* receiver = dynamic_cast<SimulatedReceiver*>(held.device.get());
            int slot = 0;
            for (qsizetype i = 1; i < parts.size(); ++i) {
                for (int k = 0; k < parts[i].count; ++k) {
                    Held& paired = make(*parts[i].kind, parts[i].file, source);
                    paired.receiver = receiver;
                    // Slots count from 1 across all parts: in "receiver+tablet+keypod" the tablet
                    // gets slot 1 and the Key Pod slot 2.
                    paired.slot = ++slot;
                    // Paired and not linked until it is plugged in.
                    receiver->setSlot(slot, paired.device->type(), paired.device->address(), false);
                }
            }
        }
    }
    return leftOut;
}

SimulatedDevices::Held& SimulatedDevices::make(const SimulatedDeviceKind& kind, const QString& reportFile,
                                               const QString& source)
{
    // Numbers run separately for each product id, over everything made so far, so a second add()
    // goes on counting where the first stopped.
    int number = 1;
    for (const auto& held : m_Devices)
        number += held->device->identity().productId == kind.productId ? 1 : 0;
    // The product id and number make each address different, as atAddress() returns the first
    // match. The second tablet (product 5201) gets 535452010002.
    const QByteArray address = kind.productId == 0x5201 && number == 1
                                   ? kFirstTabletAddress
                                   : QByteArray::fromHex(QString::asprintf("5354%04x00%02x", kind.productId, number).toLatin1());
    const SimulatedIdentity identity = SimulatedIdentity::ofKind(kind, address, kFirstInstance + int(m_Devices.size()));
    auto held = std::make_unique<Held>();
    switch (kind.role) {
    case SimulatedDeviceKind::Role::PenTablet:
        held->device = std::make_unique<SimulatedTablet>(identity);
        break;
    case SimulatedDeviceKind::Role::PenDisplay:
        held->device = std::make_unique<SimulatedPenDisplay>(identity, QLatin1String(kind.monitorModel));
        break;
    case SimulatedDeviceKind::Role::KeyPod:
        held->device = std::make_unique<SimulatedKeyPod>(identity);
        break;
    case SimulatedDeviceKind::Role::Receiver: {
        auto receiver = std::make_unique<SimulatedReceiver>(identity);
        // Lets the receiver reach its paired devices by address. The lambda holds this object,
        // which owns the receiver and destroys it first.
        receiver->setPeerFinder([this](const QByteArray& at) { return atAddress(at); });
        held->device = std::move(receiver);
        break;
    }
    }
    held->device->setName(QStringLiteral("%1#%2").arg(QLatin1String(kind.name)).arg(number));
    if (!reportFile.isEmpty())
        loadReports(*held, reportFile, source);
    m_Devices.push_back(std::move(held));
    return *m_Devices.back();
}

// An unreadable file or a bad line is only logged; the device is still made, with whatever reports
// could be read.
void SimulatedDevices::loadReports(Held& held, const QString& path, const QString& source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qInfo("%s: cannot read %s: %s", qPrintable(source), qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    for (const ReportScript::Line& line : ReportScript::Read(file)) {
        if (line.kind == ReportScript::LineKind::Report)
            held.reports.append(line.report);
        else if (line.kind == ReportScript::LineKind::NotHex)
            qInfo("%s: line %d of %s is not a report in hex, skipped: \"%s\"", qPrintable(source), line.number,
                  qPrintable(path), qPrintable(line.text));
    }
}

void SimulatedDevices::plugAll()
{
    for (const auto& held : m_Devices) {
        const SimulatedDevice& d = *held->device;
        QString where = held->receiver ? QStringLiteral("paired to %1 in slot %2").arg(held->receiver->name()).arg(held->slot)
                                       : d.path();
        if (const auto* display = dynamic_cast<const SimulatedPenDisplay*>(&d))
            where += QStringLiteral(", its monitor %1").arg(display->monitorId());
        qInfo("simulated %s: plugged in, product %04x, type %d, key M%s, %s", qPrintable(d.name()),
              d.identity().productId, d.type(), d.address().toHex().constData(), qPrintable(where));
        // A paired device is announced by its receiver, so only the slot changes here and the
        // device itself stays off the bus.
        if (held->receiver)
            held->receiver->setSlot(held->slot, d.type(), d.address(), true); // told by the list request
        else
            held->device->plug();
    }
    if (reportsToFeed() > 0)
        m_FeedTimer.start();
}

void SimulatedDevices::plug(Held& held, bool plugged)
{
    if (held.receiver)
        held.receiver->setLinked(held.slot, plugged);
    else if (plugged)
        held.device->plug();
    else
        held.device->unplug();
}

// For a paired device this is the state of its link alone; whether the receiver is on the bus is a
// separate question, which feedNext asks as well.
bool SimulatedDevices::isPlugged(const Held& held) const
{
    return held.receiver ? held.receiver->slot(held.slot).linked : held.device->isPlugged();
}

// Blank lines and comments count as success. The words "plug", "unplug" and "all" must be in lower
// case, while device names match in any case.
bool SimulatedDevices::command(const QString& line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
        return true;
    const bool plugging = words[0] == QLatin1String("plug");
    if (words.size() != 2 || (!plugging && words[0] != QLatin1String("unplug"))) {
        qInfo("%s: \"%s\" is not a command (plug NAME, unplug NAME)", ControlVariable, qPrintable(line.trimmed()));
        return false;
    }
    QList<Held*> targets;
    for (const auto& held : m_Devices) {
        // find() gives one device, so "plug keypod" means the first Key Pod only; "keypod#2" names
        // the second and "all" takes the whole list.
        if (words[1] == QLatin1String("all") || held->device.get() == find(words[1]))
            targets.append(held.get());
    }
    if (targets.isEmpty()) {
        qInfo("%s: there is no simulated device \"%s\"", ControlVariable, qPrintable(words[1]));
        return false;
    }
    for (Held* held : targets) {
        // A device already in the wanted state is passed over without a log line, so a repeated
        // command changes nothing.
        if (isPlugged(*held) == plugging)
            continue;
        qInfo("simulated %s: %s", qPrintable(held->device->name()), plugging ? "plugged in" : "unplugged");
        plug(*held, plugging);
    }
    // feedNext stops the timer once no report is left. If it is still running, start() merely
    // begins the interval anew.
    if (plugging && reportsToFeed() > 0)
        m_FeedTimer.start();
    return true;
}

void SimulatedDevices::watchControlFile(const QString& path)
{
    // Made absolute so that it equals the text the watcher keeps, which takeControlFile looks up
    // in files().
    m_ControlFile = QFileInfo(path).absoluteFilePath();
    if (!m_pWatcher) {
        m_pWatcher = new QFileSystemWatcher(this);
        connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this, &SimulatedDevices::takeControlFile);
        connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, &SimulatedDevices::takeControlFile);
    }
    // The folder is watched because the file need not exist yet, and it disappears each time it is
    // taken.
    const QString folder = QFileInfo(m_ControlFile).absolutePath();
    if (!m_pWatcher->addPath(folder))
        qInfo("%s: cannot watch the folder %s", ControlVariable, qPrintable(folder));
    // Obeys commands written before the watch began, for which no signal would come.
    takeControlFile();
}

// The file is moved aside before it is read, so a command written meanwhile makes a new file.
// A file still empty is left and watched until it is written: a shell's "echo ... > FILE" makes
// the file before it writes the line, which would go into the file moved aside.
void SimulatedDevices::takeControlFile()
{
    const QFileInfo info(m_ControlFile);
    // Moving the file changes the folder too, so this slot is called again afterwards and ends
    // here.
    if (!info.exists())
        return;
    const bool watched = m_pWatcher->files().contains(m_ControlFile);
    if (info.size() == 0) {
        if (!watched)
            m_pWatcher->addPath(m_ControlFile);
        return;
    }
    // Taken off the watch first, or the move below would itself be reported as a change of the
    // file.
    if (watched)
        m_pWatcher->removePath(m_ControlFile);
    const QString taken = m_ControlFile + QStringLiteral(".taken");
    // QFile::rename does not overwrite, so a file left over from an earlier run would block every
    // later command.
    QFile::remove(taken);
    if (!QFile::rename(m_ControlFile, taken)) {
        qInfo("%s: cannot take %s", ControlVariable, qPrintable(m_ControlFile));
        return;
    }
    QFile file(taken);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        for (const QString& line : lines)
            command(line);
    }
    QFile::remove(taken);
}

void SimulatedDevices::feedNext()
{
    for (const auto& held : m_Devices) {
        // An unplugged device keeps its place and goes on with the next report once it is plugged
        // in again. Each device sends at most one report per tick.
        if (held->next >= held->reports.size() || !isPlugged(*held))
            continue;
        // Reports wait until the engine opened the device and its reader runs.
        SimulatedDevice& carrier = held->receiver ? *held->receiver : *held->device;
        if (!carrier.isPlugged() || !carrier.isReading())
            continue;
        // This is a copy, so writing the address into it leaves the stored report as the file gave
        // it. Reports of another length than 32 bytes are passed on unchanged.
        QByteArray report = held->reports[held->next++];
        // Through the receiver a report says which device sent it.
        if (held->receiver && report.size() == int(SimulatedDevice::ReportLength))
            report.replace(SimulatedDevice::ReportAddressOffset, SimulatedReport::AddressLength, held->device->address());
        carrier.feed(report);
    }
    if (reportsToFeed() <= 0)
        m_FeedTimer.stop();
}

QList<SimulatedDevice*> SimulatedDevices::devices() const
{
    QList<SimulatedDevice*> list;
    for (const auto& held : m_Devices)
        list.append(held->device.get());
    return list;
}

SimulatedDevice* SimulatedDevices::find(const QString& name) const
{
    // A name with "#" must match in full; without it, the part before "#" is enough and the
    // earliest device of that kind wins.
    const bool numbered = name.contains(QLatin1Char('#'));
    for (const auto& held : m_Devices) {
        if (!held->device)
            continue;
        const QString own = held->device->name();
        if (own.compare(name, Qt::CaseInsensitive) == 0
            || (!numbered && own.section(QLatin1Char('#'), 0, 0).compare(name, Qt::CaseInsensitive) == 0))
            return held->device.get();
    }
    return nullptr;
}

SimulatedDevice* SimulatedDevices::atAddress(const QByteArray& address) const
{
    for (const auto& held : m_Devices) {
        if (held->device && held->device->address() == address)
            return held->device.get();
    }
    return nullptr;
}

// Counts the reports of unplugged devices as well, which keeps the timer running while they wait.
int SimulatedDevices::reportsToFeed() const
{
    int left = 0;
    for (const auto& held : m_Devices)
        left += int(held->reports.size()) - held->next;
    return left;
}
