// The simulated devices: what each kind answers to the program's commands (written reports
// and the input reports that come back, as hex), the Key Pod's display texts joined from their
// packets, the receiver handing a command on to the device in its slot, the variable that
// names the devices, the control file that plugs and unplugs them, and the report files they
// play once their reader runs.

#include "simulation/SimulatedDevices.h"
#include "simulation/SimulatedKeyPod.h"
#include "simulation/SimulatedPenDisplay.h"
#include "simulation/SimulatedReceiver.h"
#include "simulation/SimulatedTablet.h"

#include "platform/SimulatedHidBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A 32-byte report from its leading bytes (hex, blanks allowed).
SimulatedDevice::Report Whole(const QByteArray& hex)
{
    QByteArray bytes = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    // Fills up with zeros, so a test names just the bytes that matter; hex for more than 32 bytes
    // would be cut here.
    bytes.resize(SimulatedDevice::ReportLength, '\0');
    return SimulatedDevice::Report(bytes.begin(), bytes.end());
}

// Gives lower-case hex without separators, so a failed QCOMPARE prints both reports as readable
// text.
QString Hex(const SimulatedDevice::Report& report)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(report.data()), qsizetype(report.size())).toHex());
}

// The hex of a 32-byte reply from its leading bytes and the answering device's address at 12.
QString Reply(const QByteArray& hex, const QByteArray& address)
{
    SimulatedDevice::Report r = Whole(hex);
    const QByteArray a = QByteArray::fromHex(address);
    // Overwrites whatever the hex had there. With "02b40800 1e" and a1a2a3a4a5a6, bytes 0 to 4
    // hold the reply, 12 to 17 the address, and the others stay zero.
    std::copy(a.begin(), a.end(), r.begin() + SimulatedDevice::ReportAddressOffset);
    return Hex(r);
}

// The packets of a display text as the program writes them: 16 text bytes a packet.
QList<SimulatedDevice::Report> TextPackets(int kind, int number, const QString& text)
{
    // Two bytes for each UTF-16 code unit, in the byte order of the machine.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Rounds up, and an empty text still takes one packet. Nine characters are 18 bytes, so (18 +
    // 15) / 16 gives 2 packets, of 16 and 2 bytes.
    const int count = qMax(1, int((utf16.size() + 15) / 16));
    QList<SimulatedDevice::Report> packets;
    for (int k = 0; k < count; ++k) {
        const QByteArray part = utf16.mid(k * 16, 16);
        SimulatedDevice::Report r = Whole(QByteArray("02b1"));
        r[2] = std::uint8_t(kind);
        r[3] = std::uint8_t(number);
        r[5] = std::uint8_t(part.size());
        // Counts the packets still to come, so the last one carries 0: two packets carry 1, then
        // 0. An empty text is marked with 0xFF instead, its length byte being 0.
        r[6] = utf16.isEmpty() ? 0xFF : std::uint8_t(count - 1 - k);
        // The text fills the second half of the report, bytes 16 to 31; a shorter last part leaves
        // the zeros from Whole behind it.
        std::copy(part.begin(), part.end(), r.begin() + 16);
        packets.append(r);
    }
    return packets;
}

std::unique_ptr<SimulatedDevice> Make(const QString& kindName)
{
    // The kind name has to be one that find knows, because the result is dereferenced straight
    // away.
    const SimulatedDeviceKind& kind = *SimulatedDeviceKind::find(kindName);
    // answers_data builds its expected replies with this same address, so the two have to change
    // together.
    const SimulatedIdentity identity =
        SimulatedIdentity::ofKind(kind, QByteArray::fromHex("a1a2a3a4a5a6"), 1);
    // The role picks the class, not the kind name, so kinds that share a role share a class. A pen
    // display also takes the monitor model from its kind.
    switch (kind.role) {
    case SimulatedDeviceKind::Role::PenTablet:
        return std::make_unique<SimulatedTablet>(identity);
    case SimulatedDeviceKind::Role::PenDisplay:
        return std::make_unique<SimulatedPenDisplay>(identity, QLatin1String(kind.monitorModel));
    case SimulatedDeviceKind::Role::KeyPod:
        return std::make_unique<SimulatedKeyPod>(identity);
    case SimulatedDeviceKind::Role::Receiver:
        return std::make_unique<SimulatedReceiver>(identity);
    }
    // Reached only by a role without a case above. Leaving out a default lets the compiler warn
    // when a new role is not handled.
    return nullptr;
}

// A null device counts as not on the bus, so a plain OnBus check also proves that the pointer is
// set, while !OnBus holds for a null pointer too.
bool OnBus(const SimulatedDevice* device)
{
    return device && platform::SimulatedHidBus::instance().contains(device->path().toStdString());
}

} // namespace

class SimulatedDevicesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void answers_data();
    void answers();
    void penDisplayPreviewAndApply();
    void keyPodJoinsTextPackets();
    void receiverPairsAndHandsCommandsOn();
    void variable_data();
    void variable();
    void controlCommandsPlugAndUnplug();
    void controlFileIsTakenWhenItAppears();
    void emptyControlFileWaitsForItsCommand();
    void reportFilesPlayOnceRead();
};

// The bus is one instance for the whole process. QtTest calls this after each test function and
// each data row, so what one case plugged in cannot show up in the next.
void SimulatedDevicesTest::cleanup()
{
    platform::SimulatedHidBus::instance().clear();
}

// Each row names a kind, the reports written to one fresh device in order, and the replies to all
// of them in one list. An empty list means that the device stays silent. The row's name matters as
// well: answers() looks for the word "unknown" in it.
void SimulatedDevicesTest::answers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArrayList>("written");
    QTest::addColumn<QStringList>("replies");
    const QByteArray a = "a1a2a3a4a5a6";

    QTest::newRow("tablet: sleep time") << "tablet" << QByteArrayList{"02b408 00"} << QStringList{Reply("02b40800 1e", a)};
    // Byte 3 tells setting (01) from asking (00). Only the question is answered, with the new
    // value 0x3c (60) in place of the 0x1e (30) of the row above.
    QTest::newRow("tablet: sleep time set, then asked")
        << "small-tablet" << QByteArrayList{"02b408 01 3c", "02b408 00"} << QStringList{Reply("02b40800 3c", a)};
    // None of the three is answered, but only 02c7 may end up among the unknown commands.
    QTest::newRow("tablet: start, light, unknown")
        << "tablet" << QByteArrayList{"02b004", "02b4010100 00 102030", "02c7"} << QStringList{};
    QTest::newRow("display: wake-with-pen query")
        << "display" << QByteArrayList{"02b5 00 05 02 00 00 00"} << QStringList{Reply("02b500 0502 00 01", a)};
    // In the b5 commands byte 2 is 00 to ask and 01 to apply. An applied value is answered in the
    // form of a query's reply, so byte 2 returns as 00 with the value 0x3c (60) in byte 6.
    QTest::newRow("display: brightness applied")
        << "display16" << QByteArrayList{"02b5 01 03 00 00 3c 00"} << QStringList{Reply("02b500 0300 00 3c", a)};
    QTest::newRow("display: low lag on")
        << "display" << QByteArrayList{"02b5 01 05 09 00 01 00"} << QStringList{Reply("02b500 0509 00 01", a)};
    QTest::newRow("display: user colour channel")
        << "display" << QByteArrayList{"02b5 01 01 03 01 02 80"} << QStringList{Reply("02b500 0103 01 02 80", a)};
    // The reply does not echo the byte written: ff goes in at byte 6 and 03 comes back.
    QTest::newRow("display: temperature mode entered")
        << "display24" << QByteArrayList{"02b5 01 01 02 00 ff 00"} << QStringList{Reply("02b500 0102 00 03", a)};
    // One query brings six replies, in this order. Byte 5 of each is the number of data bytes
    // after it: 04 before four bytes, 02 before two.
    QTest::newRow("display: information")
        << "display" << QByteArrayList{"02b5 00 10 f0"}
        << QStringList{Reply("02b500 1001 04 20240509", a), Reply("02b500 1002 04 0001015e", a),
                       Reply("02b500 1003 02 0102", a), Reply("02b500 1004 02 0304", a),
                       Reply("02b500 1005 03 000c1e", a), Reply("02b500 1006 01 02", a)};
    // The first reply belongs to the brightness write of 0x10 (16). The reset then reports eight
    // settings, among them the brightness back at 0x32 (50).
    QTest::newRow("display: settings after a reset")
        << "display" << QByteArrayList{"02b5 01 03 00 00 10 00", "02b5 01 07"}
        << QStringList{Reply("02b500 0300 00 10", a), Reply("02b500 0101 00 02", a), Reply("02b500 0200 00 16", a),
                       Reply("02b500 0300 00 32", a), Reply("02b500 0400 00 32", a), Reply("02b500 0501 00 01", a),
                       Reply("02b500 0502 00 01", a), Reply("02b500 0509 00 02", a), Reply("02b500 0600 00 00", a)};
    QTest::newRow("keypod: display brightness set, then asked")
        << "keypod" << QByteArrayList{"02b10a0104", "02b10a00"} << QStringList{Reply("02b10a0004", a)};
    // The reply starts with f2 rather than repeating the b4 of the command; 0x50 is 80.
    QTest::newRow("keypod: state query gives the battery")
        << "keypod" << QByteArrayList{"02b41000"} << QStringList{Reply("02f2015000", a)};
    QTest::newRow("small-tablet: state query gives the battery")
        << "small-tablet" << QByteArrayList{"02b41000"} << QStringList{Reply("02f2015000", a)};
    // These commands change something without a reply, and must still be recognised: answers()
    // fails if one is listed as unknown.
    QTest::newRow("keypod: orientation, ring, sensitivity")
        << "keypod" << QByteArrayList{"02b103", "02b40101 0000 ffbeff", "02b4040101 05"} << QStringList{};
    // An empty slot gets no entry at all, so a receiver without paired devices says nothing.
    QTest::newRow("receiver: list of empty slots") << "receiver" << QByteArrayList{"02b801"} << QStringList{};
    // The pairing command names slot 2 in byte 3, the product in bytes 6 and 7 and the address
    // from byte 8. The list entry has the slot in byte 3 and the address from byte 10, so it is
    // built with Whole: Reply would write over it at 12.
    QTest::newRow("receiver: paired, then listed")
        << "receiver"
        << QByteArrayList{"02b42002 3b9e 5202 010203040506 20", "02b801"}
        << QStringList{Hex(Whole("02f8 02 02 20 0000000000 010203040506"))};
}

void SimulatedDevicesTest::answers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArrayList, written);
    QFETCH(QStringList, replies);
    // One device takes all reports of the row, so a value set by the first is still there for the
    // second.
    std::unique_ptr<SimulatedDevice> device = Make(kind);
    QStringList got;
    for (const QByteArray& report : written) {
        for (const SimulatedDevice::Report& reply : device->answer(Whole(report)))
            got << Hex(reply);
    }
    QCOMPARE(got, replies);
    // The row's name decides which check runs. An unknown command is kept as spaced hex of the
    // whole report: "02 c7" and the 30 zero bytes that Whole added.
    if (QByteArray(QTest::currentDataTag()).contains("unknown"))
        QCOMPARE(device->unknownCommands(), QStringList{QStringLiteral("02 c7") + QString(" 00").repeated(30)});
    else
        QVERIFY(device->unknownCommands().isEmpty());
}

// A preview shows on the display and is not answered; dropping it goes back to the applied
// values, keeping it applies them.
void SimulatedDevicesTest::penDisplayPreviewAndApply()
{
    SimulatedPenDisplay display(SimulatedIdentity::ofKind(*SimulatedDeviceKind::find(u"display"), "\x01\x02\x03\x04\x05\x06", 1),
                                QStringLiteral("ZYL0730"));
    // The model handed to the constructor becomes the middle part of the id.
    QCOMPARE(display.monitorId(), QStringLiteral("MONITOR\\ZYL0730\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001"));
    // Byte 2 is 02 for a preview. The value 0x46 (70) reaches shown() while applied() stays at 50.
    QVERIFY(display.answer(Whole("02b5 02 03 00 00 46 00")).empty());
    QCOMPARE(display.shown().brightness, 70);
    QCOMPARE(display.applied().brightness, 50);
    // Code 12 drops the preview, so shown() falls back from 70 to the applied 50.
    QVERIFY(display.answer(Whole("02b5 02 12")).empty());
    QCOMPARE(display.shown().brightness, 50);
    // Code 13 in the second report keeps the preview: contrast 0x14 (20) becomes an applied value.
    display.answer(Whole("02b5 02 04 00 00 14 00"));
    display.answer(Whole("02b5 02 13"));
    QCOMPARE(display.applied().contrast, 20);
    // Asking for all settings brings eight replies, as many as a reset does in answers_data.
    QCOMPARE(display.answer(Whole("02b5 00 f0")).size(), std::size_t(8));
}

// Sends texts packet by packet and checks that a text shows up only once its last packet is in,
// and that labels and display lines are kept apart.
void SimulatedDevicesTest::keyPodJoinsTextPackets()
{
    SimulatedKeyPod pod(SimulatedIdentity::ofKind(*SimulatedDeviceKind::find(u"keypod"), "\x01\x02\x03\x04\x05\x06", 1));
    // A nine-character label comes in two packets; the first alone changes nothing.
    const QList<SimulatedDevice::Report> label = TextPackets(0, 3, QStringLiteral("Copy It!!"));
    QCOMPARE(label.size(), 2);
    pod.answer(label[0]);
    // Key numbers in the packets start at 1 and the list at 0, so label 3 is entry 2.
    QCOMPARE(pod.keyLabels().at(2), QString());
    pod.answer(label[1]);
    // Adds two more cases: an empty text for key 8, sent as one packet marked 0xFF, and a text of
    // kind 5, which again needs two packets.
    for (const SimulatedDevice::Report& packet : TextPackets(0, 8, QString()) + TextPackets(5, 1, QStringLiteral("PHOTOSHOP")))
        pod.answer(packet);
    // There are eight labels. The empty text leaves the eighth empty, and the text of kind 5
    // touches none of them.
    QCOMPARE(pod.keyLabels(), (QStringList{{}, {}, QStringLiteral("Copy It!!"), {}, {}, {}, {}, {}}));
    QCOMPARE(pod.displayLine(5), QStringLiteral("PHOTOSHOP"));
    // The colour is in bytes 6 to 8, red first: ff, be, ff gives 0xffbeff.
    pod.answer(Whole("02b40101 0000 ffbeff"));
    QCOMPARE(pod.ringColor(), 0xffbeff);
    QVERIFY(pod.unknownCommands().isEmpty());
}

// The receiver learns a Key Pod in slot 1; a command with the Key Pod's address is answered by
// the Key Pod; unpairing empties the slots.
void SimulatedDevicesTest::receiverPairsAndHandsCommandsOn()
{
    SimulatedDevices devices;
    // The comma adds two separate devices; a plus sign would have paired them already. Nothing is
    // plugged in, as answer() is called on the devices directly.
    QCOMPARE(devices.add(QStringLiteral("receiver,keypod")), 0);
    // The slot functions belong to the receiver's own class, hence the cast. Both pointers are
    // checked before the first use below.
    auto* receiver = dynamic_cast<SimulatedReceiver*>(devices.find(QStringLiteral("receiver")));
    SimulatedDevice* pod = devices.find(QStringLiteral("keypod"));
    QVERIFY(receiver && pod);
    const QByteArray podAddress = pod->address();
    // The middle bytes 52 02 are the product id that the receiver's slot 1 reports further down.
    QCOMPARE(podAddress, QByteArray::fromHex("535452020001"));

    // A pairing command cut short before the address teaches nothing.
    QVERIFY(pod->answer(SimulatedDevice::Report{0x02, 0xb4, 0x20, 0x00, 0x3b, 0x9e}).empty());
    // The report above has six bytes while the address starts at byte 8. It is written out in full
    // because Whole would have padded it to 32 bytes.
    QVERIFY(pod->pairedReceiver().isEmpty());
    // The Key Pod learns the receiver, the receiver the Key Pod.
    pod->answer(Whole("02b42000 3b9e 520b 5354520b0001 80"));
    QCOMPARE(pod->pairedReceiver(), QByteArray::fromHex("5354520b0001"));
    // Each side is taught by its own command: this one carries slot 01 in byte 3 and the Key Pod's
    // address, the one before carried the receiver's.
    receiver->answer(Whole("02b42001 3b9e 5202 535452020001 20"));
    QCOMPARE(receiver->slotOf(podAddress), 1);
    // The high byte comes first: 52 02 is read as 0x5202.
    QCOMPARE(receiver->slot(1).productId, std::uint16_t(0x5202));

    QStringList got;
    for (const auto& reply : receiver->answer(Whole("02b801")))
        got << Hex(reply);
    QCOMPARE(got, QStringList{Hex(Whole("02f8 02 01 20 0000000000 535452020001"))});
    // The state query for the Key Pod comes back with its battery, at its address.
    SimulatedDevice::Report query = Whole("02b41000");
    // Commands and replies have separate constants for the place of the address. Without this copy
    // the query would not name the Key Pod.
    std::copy(podAddress.begin(), podAddress.end(), query.begin() + SimulatedDevice::CommandAddressOffset);
    const SimulatedDevice::Replies battery = receiver->answer(query);
    QCOMPARE(battery.size(), std::size_t(1));
    QCOMPARE(Hex(battery[0]), Reply("02f2015000", "535452020001"));

    // Clears the pairing, so slot 1 is free again and the list request falls silent.
    receiver->answer(Whole("02b44000"));
    QVERIFY(!receiver->slot(1).paired);
    QVERIFY(receiver->answer(Whole("02b801")).empty());
    QVERIFY(receiver->unknownCommands().isEmpty());
}

// Each row gives the variable's text, the names of the devices expected in order, and how many
// comma-separated entries are refused. Devices are numbered from 1 within their kind.
void SimulatedDevicesTest::variable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("leftOut");

    QTest::newRow("kinds and counts") << "display, keypod*2" << QStringList{"display#1", "keypod#1", "keypod#2"} << 0;
    QTest::newRow("every kind") << "tablet,keypod,tablet2,small-tablet,display,receiver,display16,display24"
                                << QStringList{"tablet#1", "keypod#1", "tablet2#1", "small-tablet#1", "display#1",
                                               "receiver#1", "display16#1", "display24#1"}
                                << 0;
    QTest::newRow("paired to the receiver") << "receiver+keypod+small-tablet"
                                            << QStringList{"receiver#1", "keypod#1", "small-tablet#1"} << 0;
    // The count also works behind a plus sign: both Key Pods are paired, which fills the
    // receiver's two slots.
    QTest::newRow("two paired of a kind") << "receiver+keypod*2" << QStringList{"receiver#1", "keypod#1", "keypod#2"} << 0;
    // Case and blanks do not matter, and the empty entries between commas are not counted as left
    // out.
    QTest::newRow("case and blanks") << " KeyPod * 1 ,," << QStringList{"keypod#1"} << 0;
    QTest::newRow("unknown kind left out") << "tablet,mouse,keypod" << QStringList{"tablet#1", "keypod#1"} << 1;
    // Four entries, each refused for its count: 0 and 17 are out of range, x is no number, and two
    // counts are one too many.
    QTest::newRow("bad counts") << "keypod*0,keypod*17,keypod*x,keypod*2*2" << QStringList{} << 4;
    QTest::newRow("no file after =") << "tablet=" << QStringList{} << 1;
    QTest::newRow("paired to a tablet") << "tablet+keypod" << QStringList{} << 1;
    // An entry is taken whole or not at all: the receiver and the two devices that would fit are
    // dropped too, and the entry counts once.
    QTest::newRow("three in two slots") << "receiver+keypod+tablet+keypod" << QStringList{} << 1;
    QTest::newRow("a display cannot pair") << "receiver+display" << QStringList{} << 1;
    // Unlike an empty file name, a file that cannot be found does not cost the device its place.
    QTest::newRow("a missing report file") << "keypod=/nonexistent/keys.hex" << QStringList{"keypod#1"} << 0;
}

void SimulatedDevicesTest::variable()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(int, leftOut);
    SimulatedDevices devices;
    // The result is the number of entries left out, so 0 means that the whole text was understood.
    QCOMPARE(devices.add(text), leftOut);
    QStringList got;
    for (SimulatedDevice* device : devices.devices())
        got << device->name();
    QCOMPARE(got, names);
}

void SimulatedDevicesTest::controlCommandsPlugAndUnplug()
{
    SimulatedDevices devices;
    devices.add(QStringLiteral("keypod*2,receiver+tablet"));
    devices.plugAll();
    SimulatedDevice* second = devices.find(QStringLiteral("keypod#2"));
    auto* receiver = dynamic_cast<SimulatedReceiver*>(devices.find(QStringLiteral("receiver")));
    QVERIFY(OnBus(second) && OnBus(receiver));
    // The paired tablet is not on the bus: it is linked, and the list request says so.
    QVERIFY(!OnBus(devices.find(QStringLiteral("tablet"))));
    // One entry in the list means that the tablet's link is up.
    QCOMPARE(receiver->answer(Whole("02b801")).size(), std::size_t(1));

    QVERIFY(devices.command(QStringLiteral("unplug keypod#2")));
    QVERIFY(!OnBus(second));
    // A name without a number finds the first of its kind, which the command for keypod#2 has left
    // alone.
    QVERIFY(OnBus(devices.find(QStringLiteral("keypod"))));
    // Commands forgive extra blanks and upper case.
    QVERIFY(devices.command(QStringLiteral("  plug   KEYPOD#2 ")));
    QVERIFY(OnBus(second));
    // The paired tablet's link goes down and up: the receiver reports it.
    QVERIFY(devices.command(QStringLiteral("unplug tablet#1")));
    // Nothing reads from the receiver here, so its reports pile up and can be counted: one for the
    // link going down.
    QCOMPARE(receiver->device().queuedInputReports(), std::size_t(1));
    QVERIFY(receiver->answer(Whole("02b801")).empty());
    QVERIFY(devices.command(QStringLiteral("plug all")));
    // The second report is the link coming up again. The devices that were still plugged in add
    // none.
    QCOMPARE(receiver->device().queuedInputReports(), std::size_t(2));
    QVERIFY(devices.command(QStringLiteral("unplug all")));
    QVERIFY(!OnBus(second) && !OnBus(receiver));
    // A comment line counts as success; an unknown device, an unknown verb and a missing name,
    // below, do not.
    QVERIFY(devices.command(QStringLiteral("# a comment")));
    QVERIFY(!devices.command(QStringLiteral("unplug keypod#3")));
    QVERIFY(!devices.command(QStringLiteral("shake keypod")));
    QVERIFY(!devices.command(QStringLiteral("unplug")));
}

void SimulatedDevicesTest::controlFileIsTakenWhenItAppears()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString control = dir.filePath(QStringLiteral("control"));
    SimulatedDevices devices;
    devices.add(QStringLiteral("keypod*2"));
    devices.plugAll();
    devices.watchControlFile(control);
    SimulatedDevice* first = devices.find(QStringLiteral("keypod#1"));
    SimulatedDevice* second = devices.find(QStringLiteral("keypod#2"));

    QFile file(control);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("unplug keypod#1\nunplug keypod#2\n");
    file.close();
    // QTRY_VERIFY runs the event loop while it waits, which gives the watch its chance to act.
    // Both lines of the file have to be carried out.
    QTRY_VERIFY(!OnBus(first) && !OnBus(second));
    // The file is removed once taken. Waiting for that keeps the next command from being written
    // into a file about to be deleted.
    QTRY_VERIFY(!QFile::exists(control));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plug keypod#2\n");
    file.close();
    QTRY_VERIFY(OnBus(second));
    // The commands of the first file are not run again with the second.
    QVERIFY(!OnBus(first));
}

// A shell's "echo ... > FILE" makes the file before it writes the line: a file still empty is
// left where it is until its command is written, also through the handle that made it.
void SimulatedDevicesTest::emptyControlFileWaitsForItsCommand()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString control = dir.filePath(QStringLiteral("control"));
    SimulatedDevices devices;
    devices.add(QStringLiteral("keypod"));
    devices.plugAll();
    SimulatedDevice* keyPod = devices.find(QStringLiteral("keypod"));

    // A file that is there when the watch begins is looked at at once.
    QFile file(control);
    // Opening for writing already creates the file, with nothing in it, which is the state the
    // watch meets on the next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    devices.watchControlFile(control);
    QVERIFY(QFile::exists(control));
    // Uses the handle opened before the watch began. Had the file been removed meanwhile, this
    // text would go into a file no longer found under its name.
    file.write("unplug keypod\n");
    file.close();
    QTRY_VERIFY(!OnBus(keyPod));
    QTRY_VERIFY(!QFile::exists(control));

    // The files written after it are taken as before.
    for (const char* command : {"plug keypod\n", "unplug keypod\n"}) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(command);
        file.close();
        // The first letter gives the state to expect: "plug" ends on the bus, "unplug" off it.
        QTRY_COMPARE(OnBus(keyPod), command[0] == 'p');
        QTRY_VERIFY(!QFile::exists(control));
    }
}

// A report file plays once the device's reader runs, one report a tick; through the receiver
// a paired device's reports carry its address.
void SimulatedDevicesTest::reportFilesPlayOnceRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString keys = dir.filePath(QStringLiteral("keys.hex"));
    QFile file(keys);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two of the four lines are reports, one of 32 bytes and one of 2. The comment and the line
    // that is not hex are passed over.
    file.write("# key 1, then released\n02 f0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
               "00 00 00 00 00 00\nnot hex\n02f0\n");
    file.close();
    SimulatedDevices devices;
    // Both %1 are replaced by the same path, so the wired Key Pod and the paired one each play the
    // file: two reports each, four in all.
    devices.add(QStringLiteral("keypod=%1,receiver+keypod=%1").arg(keys));
    devices.plugAll();
    QCOMPARE(devices.reportsToFeed(), 4);
    SimulatedDevice* wired = devices.find(QStringLiteral("keypod#1"));
    SimulatedDevice* receiver = devices.find(QStringLiteral("receiver"));

    // Each plays once its own reader runs.
    std::uint8_t buffer[SimulatedDevice::ReportLength];
    // This read only sets the playing off; it takes no report, as both are still queued further
    // down.
    wired->device().read(buffer, sizeof buffer, 0);
    QTRY_COMPARE(devices.reportsToFeed(), 2);
    // The paired Key Pod's reports wait for the receiver's reader, not for the wired device's.
    QCOMPARE(receiver->device().queuedInputReports(), std::size_t(0));
    receiver->device().read(buffer, sizeof buffer, 0);
    QTRY_COMPARE(devices.reportsToFeed(), 0);
    QCOMPARE(wired->device().queuedInputReports(), std::size_t(2));
    QCOMPARE(receiver->device().queuedInputReports(), std::size_t(2));
    QCOMPARE(int(receiver->device().read(buffer, sizeof buffer, 0)), int(SimulatedDevice::ReportLength));
    // The file has zeros in these places, so the address must have been put in on the way through
    // the receiver.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer + SimulatedDevice::ReportAddressOffset), 6),
             devices.find(QStringLiteral("keypod#2"))->address());
    // A short report is played as it is.
    QCOMPARE(int(wired->device().read(buffer, sizeof buffer, 0)), int(SimulatedDevice::ReportLength));
    // Reports come out in the order of the file: 32 bytes first, then the 2 bytes without padding.
    QCOMPARE(int(wired->device().read(buffer, sizeof buffer, 0)), 2);
}

// The tests that wait need the event loop of a QCoreApplication, but no window system.
QTEST_GUILESS_MAIN(SimulatedDevicesTest)
#include "SimulatedDevicesTest.moc"
