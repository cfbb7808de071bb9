// The ready-made application profiles: reading a part of apps/<name>.xml into a record,
// the name rules, and g_mapAppProfiles with its lookups (each profile parsed when first looked
// up, also by two threads at once).

#include "SettingsTestUtil.h"
#include "tests/support/TestLocations.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <latch>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace SettingsTest;

namespace {

// Both folder constants end in a slash because file names are appended to them as they stand. The
// fixture folder is read in place; the shipped one is only listed and copied from, so a test can
// damage its copies.
const QString kFixtureApps = QString::fromStdString(stylora::test::SourcePath("tests/fixtures/settings/apps/"));
const QString kShippedApps = QString::fromStdString(stylora::test::SourcePath("resources/apps/"));

// Reads up to the first zero byte, so the field must be terminated; overLongTextsAreCut() checks
// termination with strnlen before it decodes anything. An empty field compares equal to QString(),
// which is how the tests ask for "no text".
QString Text(const char* field)
{
    return QString::fromUtf8(field);
}

// A profile with one part whose CurrentSet holds body.
QByteArray Profile(const char* part, const QString& body)
{
    // The two-argument arg() fills %1 and %2 in a single pass, so a percent sign inside body is
    // not taken for a placeholder. %1 stands in both the opening and the closing tag.
    return QStringLiteral("<AppProfile><%1><CurrentSet>%2</CurrentSet></%1></AppProfile>")
        .arg(QLatin1String(part), body)
        .toUtf8();
}

// The smallest profile a lookup accepts: Tablet and Remote have to be there, DisplayTablet may be
// absent. With the default argument the Tablet part has an empty CurrentSet.
QByteArray TabletAndRemote(const QString& tabletBody = QString())
{
    return QStringLiteral("<AppProfile><Tablet><CurrentSet>%1</CurrentSet></Tablet>"
                          "<Remote><CurrentSet/></Remote></AppProfile>")
        .arg(tabletBody)
        .toUtf8();
}

// Looks at the raw memory, padding included, so it can tell a record that was zeroed or left alone
// as a whole from one that was only partly written.
template <class Record>
bool AllBytesAre(const Record& record, unsigned char value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof(Record); ++i) {
        if (bytes[i] != value)
            return false;
    }
    return true;
}

// Covers the record with a pattern before a read. A member that the reader neither sets nor zeroes
// keeps its 0xA5 or 0x5A bytes and fails the comparison that follows, where a zeroed record would
// hide the omission.
template <class Record>
void Fill(Record& record, unsigned char value)
{
    std::memset(static_cast<void*>(&record), value, sizeof(Record));
}

// True both for an entry that is listed but not parsed yet and for the result of a lookup that
// found nothing; only the map's keys tell the two apart.
bool NoParts(const APPPROFILE& profile)
{
    return !profile.tablet && !profile.display && !profile.remote;
}

// The log line of a profile that could not be read by its first lookup.
QRegularExpression UnreadableProfile(const QString& key)
{
    // Used with QTest::ignoreMessage, which also fails the test when the message does not come, so
    // ignoring the line is at the same time a check that it was logged. The key is escaped because
    // it may hold characters with a meaning in a pattern, such as a dot; the folder is matched by
    // ".*".
    return QRegularExpression(QStringLiteral("the application profile %1 in .* could not be read")
                                  .arg(QRegularExpression::escape(key)));
}

} // namespace

// Qt Test runs the private slots in their declared order, a slot with a _data partner once per
// row, with init() and cleanup() around each run. So each row gets its own apps folder and an
// empty g_mapAppProfiles. Making a CXmlConfig on m_apps fills that global map, which is why the
// tests write their files first, then make the store, then call the static lookups.
class TestProfiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTabletPart();
    void readsRemotePart();
    void tilt_data();
    void tilt();
    void overLongTextsAreCut();
    void failures_data();
    void failures();
    void emptyArgumentsLeaveRecordAlone();

    void profileFileName_data();
    void profileFileName();
    void appProfileKey_data();
    void appProfileKey();
    void appDisplayName_data();
    void appDisplayName();

    void loadAppProfiles();
    void profileIsParsedOnFirstLookup();
    void profileBrokenBeforeFirstLookup_data();
    void profileBrokenBeforeFirstLookup();
    void profileReplacedUnderItsKeyIsFreedOnce();
    void sameKeyTakesTheFileThatIsAProfile_data();
    void sameKeyTakesTheFileThatIsAProfile();
    void twoThreadsLookUpAtOnce();

private:
    QString WriteProfile(const QString& name, const QByteArray& bytes);
    // Copies the shipped profiles into m_apps; their keys.
    QStringList CopyShippedProfiles();

    // A pointer, so that init() can make a new folder for each run; deleting the object removes
    // the folder and its files.
    QTemporaryDir* m_dir = nullptr;
    // Ends in a slash, as file names are appended directly, and is also the text expected in the
    // path field of looked-up records.
    QString m_apps;
};

void TestProfiles::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    m_apps = m_dir->path() + QStringLiteral("/apps/");
    QVERIFY(QDir().mkpath(m_apps));
    // The map is global and outlives the stores; entries left in it would show up in the tests
    // that compare all its keys.
    g_mapAppProfiles.clear();
}

// Runs after a failed test too. A failing QVERIFY returns from the test function at once, so
// clearing up at the end of the tests themselves would be skipped.
void TestProfiles::cleanup()
{
    g_mapAppProfiles.clear();
    delete m_dir;
    m_dir = nullptr;
}

// Gives the path written, or a null string when writing failed; the callers therefore check the
// result with isEmpty().
QString TestProfiles::WriteProfile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_apps + name;
    if (!WriteBytes(path, bytes))
        return QString();
    return path;
}

// Gives an empty list as soon as one copy fails, so callers have to check the keys before relying
// on them; a loop over an empty list would pass without testing anything.
QStringList TestProfiles::CopyShippedProfiles()
{
    QStringList keys;
    for (const QString& name : QDir(kShippedApps).entryList({ QStringLiteral("*.xml") }, QDir::Files)) {
        if (!QFile::copy(kShippedApps + name, m_apps + name))
            return {};
        // The same rule as the map's keys: the four characters of ".xml" go and the rest is
        // lower-cased, so "Paint.xml" is listed as "paint".
        keys << name.chopped(4).toLower();
    }
    return keys;
}

void TestProfiles::readsTabletPart()
{
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<TABLETAPPCONFIG>();
    // The pattern makes the zero checks below meaningful: PenBtn[2].func.id and K[2].Motid can
    // only be 0 if the reader cleared the record before filling it.
    Fill(*config, 0xA5);
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("paint"), kFixtureApps, config.get(),
                                       false));

    // The first Tablet part and its first CurrentSet only.
    QCOMPARE(config->color, qint16(3));
    QCOMPARE(config->colorbright, qint16(2));
    QCOMPARE(config->TablePC, quint8(1));   // any non-zero number
    // The reader itself leaves path empty. The records that come from FindAppProfile() carry the
    // apps folder there instead, see loadAppProfiles().
    QCOMPARE(Text(config->path), QString());

    const PENXMLDATA& large = config->LargePen;
    QCOMPARE(large.Tilt, 1.5f);
    QCOMPARE(large.PenBtn[0].func.id, qint16(7));
    QCOMPARE(large.PenBtn[1].func.Actid, qint16(102));
    QCOMPARE(large.PenBtn[2].func.id, qint16(0));   // not in the file: zero
    QCOMPARE(Text(large.PenBtn[3].func.text), QStringLiteral("2|Undo|Ctrl+Z|162:29+90:44"));
    QCOMPARE(large.Pen.p0, 0.1f);
    QCOMPARE(large.Pen.py, 0.6f);
    QCOMPARE(large.Erase.p2, 1.0f);

    const PENXMLDATA& thin = config->ThinPen;
    QCOMPARE(thin.Tilt, 1.0f);                       // 2.5 is out of range
    QCOMPARE(thin.PenBtn[1].func.Actid, qint16(0));  // the thin pen has no PenBtn1
    QCOMPARE(thin.PenBtn[2].func.Actid, qint16(102));

    QCOMPARE(config->K[0].func.Actid, qint16(515));
    QCOMPARE(config->K[0].Motid, qint16(1));
    QCOMPARE(config->K[1].Show, quint8(1));          // Show="7"
    QCOMPARE(Text(config->K[1].func.text), QStringLiteral("2|Brush|B|66:48"));
    QCOMPARE(Text(config->K[2].func.text), QString());   // a Key without text
    QCOMPARE(config->K[2].Motid, qint16(0));
    QCOMPARE(config->K[19].Motid, qint16(20));
    QCOMPARE(Text(config->K[19].func.text), QStringLiteral("last"));   // the 21st is ignored
    QVERIFY(config->next == nullptr);
}

void TestProfiles::readsRemotePart()
{
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    Fill(*config, 0x5A);
    QVERIFY(store.LoadRemoteAppProfile(QStringLiteral("paint"), kFixtureApps, config.get()));

    QCOMPARE(config->wid, qint16(3));
    // Zero here means cleared by the reader, as the record held 0x5A bytes before the call.
    QCOMPARE(config->id, qint16(0));
    QCOMPARE(config->curID, qint16(0));
    QCOMPARE(Text(config->path), QString());

    QCOMPARE(config->Set[1].enable, quint8(1));
    QCOMPARE(Text(config->Set[1].name), QStringLiteral("Layers"));
    QCOMPARE(config->Set[1].Key[0].Actid, qint16(516));
    QCOMPARE(Text(config->Set[1].Key[1].text), QStringLiteral("2|Copy|Ctrl+C|162:29+67:46"));
    // Set id 5 and the element that is not a Set are ignored.
    for (int s : { 0, 2, 3, 4 }) {
        // A set is stored under the id its element gives, so the slots between hold nothing. They
        // must be cleared rather than skipped, or the fill pattern would appear as an enabled set.
        QCOMPARE(config->Set[s].enable, quint8(0));
        QCOMPARE(Text(config->Set[s].name), QString());
        QCOMPARE(config->Set[s].Key[0].Actid, qint16(0));
    }

    QCOMPARE(config->R[0].id, qint16(1));
    QCOMPARE(config->R[0].speed, qint16(4));
    QCOMPARE(Text(config->R[0].name), QStringLiteral("Scroll"));
    QCOMPARE(config->R[1].enable, quint8(0));
    QCOMPARE(Text(config->R[1].text), QString());    // id 3: its text is not read
    QCOMPARE(Text(config->R[2].text), QStringLiteral("4|Size|[|]|219:26|221:27"));
    QCOMPARE(config->R[3].orderid, qint16(4));       // the fifth RingMode is ignored
    QCOMPARE(Text(config->R[3].name), QStringLiteral("Off"));
    QVERIFY(config->next == nullptr);
}

// The accepted range is 1 to 2 with both ends included. Anything else, whether out of range,
// missing or unreadable, becomes 1.0 and is not clamped: 2.5 gives 1.0, not 2.0.
void TestProfiles::tilt_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<float>("tilt");

    QTest::newRow("1.5") << "Tilt=\"1.5\"" << 1.5f;
    QTest::newRow("lower bound") << "Tilt=\"1\"" << 1.0f;
    QTest::newRow("upper bound") << "Tilt=\"2.0\"" << 2.0f;
    QTest::newRow("2.5 above the range") << "Tilt=\"2.5\"" << 1.0f;
    QTest::newRow("0.5 below the range") << "Tilt=\"0.5\"" << 1.0f;
    QTest::newRow("missing") << "" << 1.0f;
    QTest::newRow("not a number") << "Tilt=\"steep\"" << 1.0f;
    // Qt's number conversion accepts "nan" and "inf". A NaN compares false with both bounds, so a
    // check that merely rejects values below 1 or above 2 would let it through; this row demands
    // the default.
    QTest::newRow("nan") << "Tilt=\"nan\"" << 1.0f;
    QTest::newRow("inf") << "Tilt=\"inf\"" << 1.0f;
}

void TestProfiles::tilt()
{
    QFETCH(QString, attribute);
    QFETCH(float, tilt);

    // One arg() call replaces both places marked %1, so the two pens get the same attribute and
    // must follow the same rule.
    const QString body = QStringLiteral("<LargePen %1/><ThinPen %1/>").arg(attribute);
    QVERIFY(!WriteProfile(QStringLiteral("tilt.xml"), Profile("Tablet", body)).isEmpty());
    CXmlConfig store = MakeStore(QString());
    auto config = std::make_unique<TABLETAPPCONFIG>();
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("tilt"), m_apps, config.get(), false));
    // QCOMPARE compares floats with a small relative tolerance, and a NaN does not match an
    // expected 1.0.
    QCOMPARE(config->LargePen.Tilt, tilt);
    QCOMPARE(config->ThinPen.Tilt, tilt);
}

void TestProfiles::overLongTextsAreCut()
{
    // 3000 two-byte characters: cut at a character boundary within each field.
    const QString longText(3000, QChar(0x00e9));
    // Shows how slots are chosen: the Key with id 2 is the first of its list and lands in K[0],
    // whereas PenBtn2 lands in PenBtn[2] by the number in its tag.
    const QString tablet = QStringLiteral("<K><Key id=\"2\" Actid=\"2\">%1</Key></K>"
                                          "<LargePen><PenBtn2 id=\"2\">%1</PenBtn2></LargePen>")
                               .arg(longText);
    // A Set goes by its id, here 0, while the RingMode with id 4 is the first one and lands in
    // R[0]. The same long text is used for attributes and element texts, as both end in fixed-size
    // fields.
    const QString remote = QStringLiteral("<K><Set id=\"0\" name=\"%1\"><Key>%1</Key></Set></K>"
                                          "<R><RingMode id=\"4\" name=\"%1\">%1</RingMode></R>")
                               .arg(longText);
    const QByteArray bytes = QStringLiteral("<AppProfile><Tablet><CurrentSet>%1</CurrentSet>"
                                            "</Tablet><Remote><CurrentSet>%2</CurrentSet>"
                                            "</Remote></AppProfile>")
                                 .arg(tablet, remote)
                                 .toUtf8();
    QVERIFY(!WriteProfile(QStringLiteral("long.xml"), bytes).isEmpty());

    CXmlConfig store = MakeStore(QString());
    auto tabletConfig = std::make_unique<TABLETAPPCONFIG>();
    QVERIFY(store.LoadTabletAppProfile(QStringLiteral("long"), m_apps, tabletConfig.get(),
                                       false));
    auto remoteConfig = std::make_unique<REMOTEAPPCONFIG>();
    QVERIFY(store.LoadRemoteAppProfile(QStringLiteral("long"), m_apps, remoteConfig.get()));

    // Carries the size next to the pointer, because the length of a char array is lost once it has
    // become a const char*; sizeof has to be taken on the record's member itself.
    struct Field {
        const char* name;
        const char* text;
        std::size_t size;
    };
    const Field fields[] = {
        { "express key", tabletConfig->K[0].func.text, sizeof(tabletConfig->K[0].func.text) },
        { "pen button", tabletConfig->LargePen.PenBtn[2].func.text,
          sizeof(tabletConfig->LargePen.PenBtn[2].func.text) },
        { "set name", remoteConfig->Set[0].name, sizeof(remoteConfig->Set[0].name) },
        { "remote key", remoteConfig->Set[0].Key[0].text, sizeof(remoteConfig->Set[0].Key[0].text) },
        { "ring name", remoteConfig->R[0].name, sizeof(remoteConfig->R[0].name) },
        { "ring text", remoteConfig->R[0].text, sizeof(remoteConfig->R[0].text) },
    };
    for (const Field& field : fields) {
        // The bounded scan stays inside the field even if the terminator is missing; it then
        // returns size, which the next check rejects.
        const std::size_t length = ::strnlen(field.text, field.size);
        QVERIFY2(length < field.size, field.name);           // terminated inside the field
        // Example for a field of 64 bytes: 63 are left for text, which holds 31 two-byte
        // characters, 62 bytes. 62 + 2 >= 64 passes, while a cut one character earlier, at 60,
        // fails. An odd size of 65 gives 64 bytes and passes as well.
        QVERIFY2(length + 2 >= field.size, field.name);      // as much as fits
        QVERIFY2(length % 2 == 0, field.name);               // no character split
        // The text kept must be the beginning of the original: length bytes are length / 2
        // characters, as each takes two bytes in UTF-8.
        QCOMPARE(QString::fromUtf8(field.text, qsizetype(length)),
                 longText.left(qsizetype(length / 2)));
    }
}

void TestProfiles::failures_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file
    QTest::addColumn<bool>("display");
    // Three uses in one column: an empty text expects no particular message, the word "remote" is
    // no pattern but makes failures() use the remote reader, and anything else is a pattern for
    // the debug line that has to appear.
    QTest::addColumn<QString>("log");

    QTest::newRow("no such file") << QByteArray() << false << "is not Exist\\.";
    QTest::newRow("not XML") << QByteArray("<AppProfile><Tablet>") << false
                             << "parse file failed at line \\d+,column \\d+,";
    QTest::newRow("no DisplayTablet part") << TabletAndRemote() << true << "";
    QTest::newRow("no Remote part") << Profile("Tablet", QString()) << false << "remote";
    QTest::newRow("empty profile") << QByteArray("<AppProfile/>") << false << "";
    // Element names are compared with their case, so a part written as "tablet" does not count as
    // the Tablet part.
    QTest::newRow("part of another case") << Profile("tablet", QString()) << false << "";
}

void TestProfiles::failures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, display);
    QFETCH(QString, log);

    if (!file.isEmpty())
        QVERIFY(!WriteProfile(QStringLiteral("broken.xml"), file).isEmpty());
    const bool remote = log == QLatin1String("remote");
    // Has to be set before the reader is called, since the message is logged during the call; a
    // message that fails to come fails the row.
    if (!log.isEmpty() && !remote)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(log));

    CXmlConfig store = MakeStore(QString());
    if (remote) {
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        Fill(*config, 0x5A);
        QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("broken"), m_apps, config.get()));
        // A read that fails after its arguments were accepted still clears the whole record, so a
        // caller never sees old values mixed in. Empty arguments behave differently, see
        // emptyArgumentsLeaveRecordAlone().
        QVERIFY(AllBytesAre(*config, 0));
    } else {
        auto config = std::make_unique<TABLETAPPCONFIG>();
        Fill(*config, 0x5A);
        QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("broken"), m_apps, config.get(),
                                            display));
        QVERIFY(AllBytesAre(*config, 0));
    }
}

// Each call has just one unusable argument: the name, the folder or the record. Such a call must
// return false before the record is touched, and the 0x5A pattern at the end proves that none of
// the calls cleared it.
void TestProfiles::emptyArgumentsLeaveRecordAlone()
{
    CXmlConfig store = MakeStore(QString());
    auto tablet = std::make_unique<TABLETAPPCONFIG>();
    auto remote = std::make_unique<REMOTEAPPCONFIG>();
    Fill(*tablet, 0x5A);
    Fill(*remote, 0x5A);
    QVERIFY(!store.LoadTabletAppProfile(QString(), kFixtureApps, tablet.get(), false));
    QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("paint"), QString(), tablet.get(), false));
    QVERIFY(!store.LoadTabletAppProfile(QStringLiteral("paint"), kFixtureApps, nullptr, false));
    QVERIFY(!store.LoadRemoteAppProfile(QString(), kFixtureApps, remote.get()));
    QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("paint"), QString(), remote.get()));
    QVERIFY(!store.LoadRemoteAppProfile(QStringLiteral("paint"), kFixtureApps, nullptr));
    QVERIFY(AllBytesAre(*tablet, 0x5A));
    QVERIFY(AllBytesAre(*remote, 0x5A));
}

// Names of two programs are folded to one file name, so that one profile serves several versions.
// The first needs its capitalised word together with x64 or x86, the second only its word. A name
// with both words and no platform is kept, so the first word keeps the second rule from applying.
// All other names pass unchanged.
void TestProfiles::profileFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("Painter x64") << "Painter 2019 x64" << "Painter";
    QTest::newRow("Painter x86") << "Corel Painter 2023 x86" << "Painter";
    QTest::newRow("Painter without platform") << "Painter 2019" << "Painter 2019";
    QTest::newRow("Rebelle") << "Rebelle 5 Pro" << "Rebelle";
    QTest::newRow("Painter 20 and Rebelle") << "Painter 2019 Rebelle" << "Painter 2019 Rebelle";
    QTest::newRow("lower-case painter") << "painter 2019 x64" << "painter 2019 x64";
    QTest::newRow("other") << "krita" << "krita";
}

void TestProfiles::profileFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(CXmlConfig::ProfileFileName(name), file);
}

// The key is the file name after the last slash or backslash, cut at its last dot, folded as in
// ProfileFileName() and then lower-cased: "D:\Tools\My.Editor.exe" gives "my.editor". Folding has
// to come before lower-casing because it depends on case, as the first row and the lower-case row
// show together.
void TestProfiles::appProfileKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");

    QTest::newRow("Painter x64") << "D:\\Tools\\Painter 2023 x64.exe" << "painter";
    QTest::newRow("Painter without platform") << "D:\\Tools\\Painter 2023.exe" << "painter 2023";
    QTest::newRow("lower-case painter") << "painter 2023 x64.exe" << "painter 2023 x64";
    QTest::newRow("two dots") << "D:\\Tools\\My.Editor.exe" << "my.editor";
    QTest::newRow("no dot") << "C:\\Apps\\Krita" << "krita";
    QTest::newRow("folder with dots") << "C:\\Krita 5.1\\bin\\Krita.exe" << "krita";
    // The only dot of this path lies in a folder name. A search for the last dot of the whole path
    // would cut there, so the folders have to be removed before the extension.
    QTest::newRow("forward slashes") << "/opt/krita-5.2/bin/Krita" << "krita";
    QTest::newRow("mixed separators") << "C:/Program Files\\GIMP 2/bin/gimp-2.10.exe"
                                      << "gimp-2.10";
}

void TestProfiles::appProfileKey()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QCOMPARE(CXmlConfig::AppProfileKey(path), key);
}

void TestProfiles::appDisplayName_data()
{
    QTest::addColumn<QString>("path");
    // Null and empty are different here: with QString() the test inserts no entry, with "" it
    // inserts an entry whose name is empty. Both must lead to the upper-cased file name.
    QTest::addColumn<QString>("noteName"); // no entry when null
    QTest::addColumn<QString>("shown");

    QTest::newRow("catch-all") << "Other.app" << QString() << "OTHER";
    QTest::newRow("catch-all with a name") << "Other.app" << "All others" << "All others";
    QTest::newRow("entry with an empty name") << "Other.app" << "" << "OTHER";
    // The shown name keeps version and platform, unlike the profile key, which would be folded for
    // the same path.
    QTest::newRow("Painter not folded") << "D:\\Tools\\Painter 2023 x64.exe"
                                                            << QString() << "PAINTER 2023 X64";
    QTest::newRow("no dot, slashes") << "/opt/krita-5.2/bin/krita" << QString() << "KRITA";
    QTest::newRow("named") << "C:\\Apps\\Krita.exe" << "Krita Studio" << "Krita Studio";
}

void TestProfiles::appDisplayName()
{
    QFETCH(QString, path);
    QFETCH(QString, noteName);
    QFETCH(QString, shown);
    // init() clears only the profile map, so this one is cleared here; a row that failed would
    // have returned before the clearing at its end.
    g_mapAppListNotes.clear();
    if (!noteName.isNull())
        g_mapAppListNotes.insert(path, AppListNote{ noteName, QStringLiteral("notes"), false });
    // Another application's entry is not this one's.
    g_mapAppListNotes.insert(path + QStringLiteral(".other"), AppListNote{ QStringLiteral("Wrong"), QString(), false });
    // The entry added for the longer path would give "Wrong" if the path were matched by its
    // beginning instead of as a whole.
    QCOMPARE(CXmlConfig::AppDisplayName(path), shown);
    g_mapAppListNotes.clear();
}

void TestProfiles::loadAppProfiles()
{
    const QByteArray both = TabletAndRemote(QStringLiteral("<color id=\"4\"/>"));
    const QByteArray withDisplay = QByteArrayLiteral(
        "<AppProfile><Tablet><CurrentSet/></Tablet>"
        "<DisplayTablet><CurrentSet><color id=\"6\"/></CurrentSet></DisplayTablet>"
        "<Remote><CurrentSet><R wid=\"2\"/></CurrentSet></Remote></AppProfile>");
    QVERIFY(!WriteProfile(QStringLiteral("Paint.xml"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("Display.xml"), withDisplay).isEmpty());
    // This file and the next have to stay out of the listing: one does not end in ".xml", the
    // other has its extension in upper case. The folder named folder.xml below is left out too, as
    // it is not a file.
    QVERIFY(!WriteProfile(QStringLiteral("paint.xml.bak"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("upper.XML"), both).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("tabletonly.xml"), Profile("Tablet", QString()))
                 .isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("remoteonly.xml"), Profile("Remote", QString()))
                 .isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("broken.xml"), QByteArray("<AppProfile>")).isEmpty());
    QVERIFY(QDir().mkpath(m_apps + QStringLiteral("folder.xml")));

    CXmlConfig store(QString(), QString(), m_apps);   // the constructor lists the profiles
    // Listing goes by file name alone, so the broken and incomplete profiles still have keys at
    // this point; they are found out only when looked up.
    QCOMPARE(g_mapAppProfiles.keys(), (QStringList{ QStringLiteral("broken"), QStringLiteral("display"),
                                                    QStringLiteral("paint"), QStringLiteral("remoteonly"),
                                                    QStringLiteral("tabletonly") }));

    // The lookup starts from a program path as a running application has it: "PAINT.exe" becomes
    // the key "paint", which is also the key of the file Paint.xml.
    const APPPROFILE paint = CXmlConfig::FindAppProfile(CXmlConfig::AppProfileKey(
        QStringLiteral("C:\\Program Files\\Paint\\PAINT.exe")));
    QVERIFY(paint.tablet && paint.display && paint.remote);
    QCOMPARE(paint.tablet->color, qint16(4));
    QCOMPARE(Text(paint.tablet->path), m_apps);
    QCOMPARE(Text(paint.remote->path), m_apps);
    // The display part is present even without its element, so callers can test for it like the
    // others; being all zero, it has an empty path, unlike the two parts that were read.
    QVERIFY(AllBytesAre(*paint.display, 0));   // no DisplayTablet part: present, all zero
    // A second lookup finds the same parts.
    QCOMPARE(CXmlConfig::FindAppProfile(QStringLiteral("paint")).tablet, paint.tablet);

    const APPPROFILE display = CXmlConfig::FindAppProfile(QStringLiteral("display"));
    QVERIFY(display.tablet && display.display && display.remote);
    QCOMPARE(display.display->color, qint16(6));
    QCOMPARE(Text(display.display->path), m_apps);
    QCOMPARE(display.remote->wid, qint16(2));

    // Files that are no profile are found as nothing, and leave the map.
    for (const QString& key : { QStringLiteral("broken"), QStringLiteral("remoteonly"),
                               QStringLiteral("tabletonly") }) {
        // Expected once for each key: the first lookup tries the file, logs the failure and drops
        // the entry.
        QTest::ignoreMessage(QtWarningMsg, UnreadableProfile(key));
        QVERIFY2(NoParts(CXmlConfig::FindAppProfile(key)), qPrintable(key));
    }
    // These keys were never listed, so the lookup finds nothing and no warning is announced for
    // them.
    for (const QString& key : { QStringLiteral("upper"), QStringLiteral("folder"), QStringLiteral("none") })
        QVERIFY2(NoParts(CXmlConfig::FindAppProfile(key)), qPrintable(key));
    QCOMPARE(g_mapAppProfiles.keys(), (QStringList{ QStringLiteral("display"), QStringLiteral("paint") }));

    // Braces are needed here: with parentheses and three QString() arguments the line would
    // declare a function. The stores above avoid this because m_apps cannot be read as a type.
    CXmlConfig noFolder{ QString(), QString(), QString() };
    QCOMPARE(noFolder.LoadAppProfiles(), 0);
}

// A start lists the profiles and parses none: each is read as its file is at its first
// lookup, into the records the device loader's readers give for the same file.
void TestProfiles::profileIsParsedOnFirstLookup()
{
    const QStringList keys = CopyShippedProfiles();
    QVERIFY(keys.contains(QStringLiteral("krita")) && keys.contains(QStringLiteral("otherrz")));
    CXmlConfig store(QString(), QString(), m_apps);
    // The map gives its keys in sorted order, while the copied names come in the order of the
    // folder listing.
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(g_mapAppProfiles.keys(), sorted);
    // as_const keeps the range loop from detaching the map, that is from copying its shared
    // contents just for reading.
    for (const APPPROFILE& listed : std::as_const(g_mapAppProfiles))
        QVERIFY(NoParts(listed));

    // Krita's profile changes after the start: its lookup reads the file as it is now.
    const QByteArray krita = ReadBytes(m_apps + QStringLiteral("krita.xml"));
    // Makes sure the text to be replaced exists. Without it replace() would change nothing, and
    // the test would no longer show when the file is read.
    QVERIFY(krita.contains("<TablePC>0</TablePC>"));
    QByteArray changed = krita;
    changed.replace("<TablePC>0</TablePC>", "<TablePC>1</TablePC>");
    QVERIFY(WriteBytes(m_apps + QStringLiteral("krita.xml"), changed));

    for (const QString& key : keys) {
        const APPPROFILE found = CXmlConfig::FindAppProfile(key);
        QVERIFY2(found.tablet && found.display && found.remote, qPrintable(key));
        // Reads the same file again, separately from the map. For the changed profile the two
        // results agree only if the lookup read the file after the change and not at the start.
        const std::optional<APPPROFILE> loader = ReadProfileParts(store, key, m_apps);
        QVERIFY2(loader, qPrintable(key));
        QVERIFY2(SameProfileBytes(found, *loader), qPrintable(key));
    }
    const APPPROFILE changedKrita = CXmlConfig::FindAppProfile(QStringLiteral("krita"));
    QCOMPARE(changedKrita.tablet->TablePC, quint8(1));
    // replace() changes every occurrence, so the display part has the new value as well as the
    // tablet part.
    QCOMPARE(changedKrita.display->TablePC, quint8(1));
}

void TestProfiles::profileBrokenBeforeFirstLookup_data()
{
    // A word that selects the damage done in the test; each row leaves the listing as it was and
    // changes only what the first lookup meets on disk.
    QTest::addColumn<QString>("how");
    QTest::newRow("removed") << "removed";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("not XML") << "garbage";
    QTest::newRow("no Remote part") << "noremote";
    QTest::newRow("a folder now") << "folder";
}

// A profile file broken or gone between the start and its first lookup is found as nothing,
// with a log line: an application's defaults then come from the device's own default set,
// and the other profiles are found as before.
void TestProfiles::profileBrokenBeforeFirstLookup()
{
    QFETCH(QString, how);
    QVERIFY(!CopyShippedProfiles().isEmpty());
    CXmlConfig store(QString(), QString(), m_apps);
    const QString path = m_apps + QStringLiteral("krita.xml");
    const QByteArray bytes = ReadBytes(path);
    // The folder row removes the file as well, because a directory cannot be made while a file has
    // that name.
    if (how == QLatin1String("removed") || how == QLatin1String("folder"))
        QVERIFY(QFile::remove(path));
    if (how == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    // Half of the bytes end inside the document with elements still open, so it cannot be parsed.
    if (how == QLatin1String("cut"))
        QVERIFY(WriteBytes(path, bytes.left(bytes.size() / 2)));
    // The length is given because the data begins with a zero byte; without it the array would end
    // there and be empty. The eight bytes are the zero, 0xFF, a space and five letters.
    if (how == QLatin1String("garbage"))
        QVERIFY(WriteBytes(path, QByteArray("\x00\xff krita", 8)));
    // Here the file remains well-formed XML; it is refused only because a needed part is gone.
    if (how == QLatin1String("noremote")) {
        QDomDocument document = ParseFile(path);
        const QDomElement remote = document.documentElement().firstChildElement(QStringLiteral("Remote"));
        QVERIFY(!remote.isNull());
        document.documentElement().removeChild(remote);
        QVERIFY(WriteBytes(path, document.toByteArray()));
    }

    auto data = std::make_unique<TABLETXMLDATA>();
    // A value that tells where the result came from: 42 can reach out only through the device's
    // own default set.
    data->DefaultConfig.color = 42;
    auto out = std::make_unique<TABLETAPPCONFIG>();
    QTest::ignoreMessage(QtWarningMsg, UnreadableProfile(QStringLiteral("krita")));
    // The path is turned into the key, the lookup fails with the announced warning, and the
    // device's default set is copied to out. The call still succeeds, because a default was found.
    QVERIFY(CXmlConfig::DefaultAppConfig(*out, QStringLiteral("C:\\Krita\\bin\\krita.exe"), data.get(),
                                         CXmlConfig::ProfilePart::Tablet));
    QCOMPARE(out->color, qint16(42));
    QVERIFY(!g_mapAppProfiles.contains(QStringLiteral("krita")));
    // Later lookups find nothing without reading the file again.
    QVERIFY(WriteBytes(m_apps + QStringLiteral("krita.xml.xml"), bytes));
    QVERIFY(NoParts(CXmlConfig::FindAppProfile(QStringLiteral("krita"))));
    // With neither a profile nor device data there is no source for a default, so the call reports
    // failure.
    QVERIFY(!CXmlConfig::DefaultAppConfig(*out, QStringLiteral("krita.exe"), nullptr,
                                          CXmlConfig::ProfilePart::Display));
    QVERIFY(CXmlConfig::FindAppProfile(QStringLiteral("gimp-2")).remote);
}

void TestProfiles::profileReplacedUnderItsKeyIsFreedOnce()
{
    QVERIFY(!WriteProfile(QStringLiteral("Paint.xml"),
                          TabletAndRemote(QStringLiteral("<color id=\"1\"/>"))).isEmpty());
    QVERIFY(!WriteProfile(QStringLiteral("paint.xml"),
                          TabletAndRemote(QStringLiteral("<color id=\"2\"/>"))).isEmpty());
    CXmlConfig store(QString(), QString(), m_apps);
    QCOMPARE(g_mapAppProfiles.size(), 1);
    // A weak pointer watches the record without keeping it alive. The APPPROFILE returned by the
    // lookup is gone after this statement, so the next check shows that the map itself holds the
    // parsed record.
    const std::weak_ptr<TABLETAPPCONFIG> first = CXmlConfig::FindAppProfile(QStringLiteral("paint"))
                                                     .tablet;
    QVERIFY(!first.expired());
    QCOMPARE(store.LoadAppProfiles(), 1);   // every profile listed again replaces its entry
    QCOMPARE(g_mapAppProfiles.size(), 1);
    // Listing again put an unparsed entry in place of the parsed one, and with it went the last
    // owner of the record.
    QVERIFY(first.expired());   // the replaced profile is freed (and only once: ASan)
    const qint16 color = CXmlConfig::FindAppProfile(QStringLiteral("paint")).tablet->color;
    // The two names differ only in case and share one key. Which of them supplies the profile is
    // left open, so either colour is right.
    QVERIFY(color == 1 || color == 2);
}

void TestProfiles::sameKeyTakesTheFileThatIsAProfile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArray>("firstBytes");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("secondBytes");
    // The colour tells which of the two files was used, as each file has its own number.
    QTest::addColumn<int>("color");

    const QByteArray one = TabletAndRemote(QStringLiteral("<color id=\"1\"/>"));
    const QByteArray two = TabletAndRemote(QStringLiteral("<color id=\"2\"/>"));
    const QByteArray broken("<AppProfile><Tablet>");
    const QByteArray tabletOnly = Profile("Tablet", QStringLiteral("<color id=\"3\"/>"));
    // The names of a pair differ only in case, so both files exist side by side only on a file
    // system that distinguishes case. The damaged file has the capitalised name in one row and the
    // lower-case name in the next, so that no fixed preference for one of them can pass.
    QTest::newRow("upper case broken") << "Paint.xml" << broken << "paint.xml" << two << 2;
    QTest::newRow("lower case broken") << "Paint.xml" << one << "paint.xml" << broken << 1;
    QTest::newRow("no Remote part") << "paint.xml" << tabletOnly << "PAINT.xml" << two << 2;
}

// Of several files under one key, whichever the folder lists first, the one that is a profile
// is found (as when a start read them all and a good one replaced the entry).
void TestProfiles::sameKeyTakesTheFileThatIsAProfile()
{
    QFETCH(QString, first);
    QFETCH(QByteArray, firstBytes);
    QFETCH(QString, second);
    QFETCH(QByteArray, secondBytes);
    QFETCH(int, color);
    QVERIFY(!WriteProfile(first, firstBytes).isEmpty());
    QVERIFY(!WriteProfile(second, secondBytes).isEmpty());
    CXmlConfig store(QString(), QString(), m_apps);
    // Two files, one entry: the damage is not known yet, so the entry must still allow the lookup
    // to get to the good file.
    QCOMPARE(g_mapAppProfiles.keys(), QStringList{ QStringLiteral("paint") });
    const APPPROFILE found = CXmlConfig::FindAppProfile(QStringLiteral("paint"));
    QVERIFY(found.tablet && found.remote);
    QCOMPARE(found.tablet->color, qint16(color));
}

// The first lookups of a profile come from two threads at once: each profile is parsed once
// and both threads get its parts (ThreadSanitizer checks the map and the listing).
void TestProfiles::twoThreadsLookUpAtOnce()
{
    const QStringList keys = CopyShippedProfiles();
    // With at least two keys the threads begin with different ones, so they compete over the map
    // as well as over a single profile.
    QVERIFY(keys.size() >= 2);
    CXmlConfig store(QString(), QString(), m_apps);
    constexpr int kThreads = 2;
    // One list for each thread, written by that thread alone, so the results need no lock and only
    // the lookups are shared.
    std::vector<APPPROFILE> found[kThreads];
    std::latch start(kThreads);
    const auto lookUp = [&](int thread) {
        // Holds each thread until both have arrived, so that the lookups really overlap. The count
        // must equal the number of threads calling lookUp, or they would wait forever.
        start.arrive_and_wait();
        // The two threads go through the keys in opposite orders and meet in the middle.
        for (qsizetype i = 0; i < keys.size(); ++i)
            found[thread].push_back(CXmlConfig::FindAppProfile(keys.at(thread == 0 ? i : keys.size() - 1 - i)));
    };
    // The test's own thread is the second worker; it has to start the other one first, as
    // lookUp(0) blocks at the latch until that one arrives.
    std::thread other(lookUp, 1);
    lookUp(0);
    // Must come before found[1] is read: join() guarantees that the other thread has finished
    // writing.
    other.join();

    for (qsizetype i = 0; i < keys.size(); ++i) {
        const APPPROFILE& mine = found[0].at(std::size_t(i));
        // Thread 1 went backwards, so its result for key i lies at the mirrored place: with 5
        // keys, key 0 is at index 4.
        const APPPROFILE& theirs = found[1].at(std::size_t(keys.size() - 1 - i));
        QVERIFY2(mine.tablet && mine.display && mine.remote, qPrintable(keys.at(i)));
        // Compares the pointers, not the contents. Two parses of one file would give equal values
        // in different records and fail here.
        QCOMPARE(theirs.tablet, mine.tablet);
        QCOMPARE(theirs.display, mine.display);
        QCOMPARE(theirs.remote, mine.remote);
        // The map must hold the very record that both threads received, so later lookups share it
        // too.
        QCOMPARE(g_mapAppProfiles.value(keys.at(i)).remote, mine.remote);
    }
}

// Runs the tests with a core application, without a display. As the Q_OBJECT class is defined in a
// .cpp file, the generated moc code has to be included after it, or the program will not link.
QTEST_GUILESS_MAIN(TestProfiles)

#include "ProfilesTest.moc"
