// The application list, the applications' names and notes, and the display-switch mask.

#include "SettingsTestUtil.h"

#include "settings/XmlCharacters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace SettingsTest;

namespace {

// QMap keeps its keys sorted and QString compares by UTF-16 code unit, so upper case comes before
// lower case. As map keys these paths stand in the order Paint, gimp, gone, krita, and the
// expected lists below depend on it.
const QString kKrita = QStringLiteral("C:\\Apps\\krita.exe");
const QString kGimp = QStringLiteral("C:\\Apps\\gimp-2.10.exe");
const QString kPaint = QStringLiteral("C:\\Apps\\Paint.exe");
const QString kGone = QStringLiteral("C:\\Apps\\gone.exe");

// Gives a null element when the tag is absent. Iterating over a null element yields nothing, so
// NoteEntries returns an empty list for a missing AppListNotes just as for an empty one.
QDomElement RootChild(const QDomDocument& document, const QString& tag)
{
    return document.documentElement().firstChildElement(tag);
}

// The entries of AppListNotes as "path|name|notes", in file order.
QStringList NoteEntries(const QString& configFile)
{
    QStringList entries;
    const QDomDocument document = ParseFile(configFile);
    const QDomElement list = RootChild(document, QStringLiteral("AppListNotes"));
    for (QDomElement entry = list.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        // join keeps an empty last text as a trailing bar, so emptied notes read as "path|name|"
        // in the expected strings.
        entries << ChildTexts(entry).join(QLatin1Char('|'));
    }
    return entries;
}

// A display table of ten records that records any access outside them.
class FakeDisplayTable : public DisplaySwitchTable {
public:
    int screenCount = 0;
    int penDisplay = 0;
    // Starts all false. A test that wants to see which records a call left alone has to set them
    // to true first.
    bool flags[kRecordCount] = {};
    bool strayAccess = false;

    int ScreenCount() const override { return screenCount; }
    int PenDisplayIndex() const override { return penDisplay; }
    bool SwitchEnabled(int record) const override
    {
        if (record < 0 || record >= kRecordCount) {
            // The interface declares this read const, but a stray read must still leave a trace.
            // The tables in these tests are not const objects, so writing through the cast is
            // defined.
            const_cast<FakeDisplayTable*>(this)->strayAccess = true;
            return false;
        }
        return flags[record];
    }
    void SetSwitchEnabled(int record, bool enabled) override
    {
        if (record < 0 || record >= kRecordCount)
            strayAccess = true;
        else
            flags[record] = enabled;
    }
    // Record 0 is the leftmost digit: "0101111111" means that records 0 and 2 are off.
    QString Flags() const
    {
        QString text;
        for (bool flag : flags)
            text += flag ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }
};

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each row that a
// function's _data partner supplies. The store reads and writes the application list and notes
// through globals, so a test sets the globals, calls the store, then checks the file or the
// globals. Without the clearing at both ends one row's entries would leak into the next.
class TestAppList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAppList_data();
    void saveAppList();
    void loadAppListFailureEmptiesList();

    void saveNotesFollowsTheMap();
    void saveNotesCreatesMissingParts_data();
    void saveNotesCreatesMissingParts();
    void loadNotesHoldsTheFileEntriesOnly();

    void displaySwitchMask_data();
    void displaySwitchMask();
    void displaySwitchMaskWithoutTable();

private:
    QTemporaryDir* m_dir = nullptr;
};

void TestAppList::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

// Runs after a failed test too, where QCOMPARE or QVERIFY has returned early from the test
// function. Deleting the QTemporaryDir also removes the folder and the configuration copy in it.
void TestAppList::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

void TestAppList::saveAppList_data()
{
    QTest::addColumn<QString>("appListXml");   // replaces the fixture's AppList; "-" removes it
    QTest::addColumn<QStringList>("apps");

    const QString three = QStringLiteral("<AppList><path>a</path><path>b</path><path>c</path>"
                                         "</AppList>");
    QTest::newRow("three in the file, two in the list") << three << QStringList{ kPaint, kKrita };
    QTest::newRow("empty list removes every entry") << three << QStringList();
    QTest::newRow("more in the list than in the file")
        << QStringLiteral("<AppList><path>a</path></AppList>")
        << QStringList{ kKrita, kGimp, kPaint };
    QTest::newRow("empty AppList") << QStringLiteral("<AppList/>") << QStringList{ kGimp };
    QTest::newRow("comment among the entries")
        << QStringLiteral("<AppList><!-- note --><path>a</path></AppList>")
        << QStringList{ kKrita, kGimp };
    QTest::newRow("no AppList element") << QStringLiteral("-") << QStringList{ kKrita };
    // The empty path has to survive as an entry of its own: dropping it would shorten the list and
    // shift the entries after it.
    QTest::newRow("non-ASCII and empty paths")
        << three << QStringList{ QStringLiteral("D:\\Zeichnen\\\u00c4rger \u6f22\u5b57.exe"),
                                 QString() };
    // Written whole, as a string: XML cannot hold the NUL, which alone is left out.
    QTest::newRow("path holding a NUL")
        << three << QStringList{ QStringLiteral("C:\\Apps\\pa") + QChar(0) + QStringLiteral("int.exe"), kKrita };
}

// Builds a configuration with the row's AppList, saves the global list over it, then checks the
// result twice: in the XML itself and through LoadAppList. Reading the XML directly matters
// because a save and a load that shared the same mistake would still agree with each other.
void TestAppList::saveAppList()
{
    QFETCH(QString, appListXml);
    QFETCH(QStringList, apps);

    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    QDomDocument document = ParseFile(configFile);
    QDomElement root = document.documentElement();
    root.removeChild(RootChild(document, QStringLiteral("AppList")));
    if (appListXml != QLatin1String("-")) {
        QDomDocument list;
        QVERIFY(list.setContent(appListXml));
        // A node belongs to the document that made it, so the parsed list is imported before it is
        // appended. The true asks for a deep copy; without it the element would arrive without its
        // path children.
        root.appendChild(document.importNode(list.documentElement(), true));
    }
    QVERIFY(WriteBytes(configFile, document.toByteArray(2)));

    CXmlConfig store = MakeStore(configFile);
    CGlobalData::g_Applist = apps;
    // What the file should hold: each path without the characters XML cannot carry. In the NUL row
    // "pa", NUL, "int.exe" becomes "paint.exe"; in the other rows the paths are expected back
    // unchanged.
    QStringList written;
    for (const QString& app : apps)
        written << XmlCharacters::Allowed(app);
    // ignoreMessage also fails the test if the message never comes, so it is set only for rows
    // where filtering changed a path. It has to precede the save that logs the warning.
    if (written != apps)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^characters that XML cannot hold left out of")));
    QCOMPARE(store.SaveAppList(), 1);

    // The entries are the path children; anything else in the list (the comment) stays.
    const QDomDocument saved = ParseFile(configFile);
    const QDomElement list = RootChild(saved, QStringLiteral("AppList"));
    QStringList paths;
    int others = 0;
    // Walks nodes rather than elements, since firstChildElement and nextSiblingElement would skip
    // the XML comment that must be counted.
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == QLatin1String("path"))
            paths << node.toElement().text();
        else
            ++others;
    }
    QCOMPARE(paths, written);
    // One for the row with a comment, zero for the rest, so a leftover node of another kind fails
    // here as well.
    QCOMPARE(others, appListXml.count(QLatin1String("<!--")));

    // The stale entry proves that loading replaces the list: if it appended, the result would be
    // one entry too long.
    CGlobalData::g_Applist = { QStringLiteral("stale") };
    QCOMPARE(store.LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, written);
}

// The two loads treat a file that does not parse differently, though both return 0: LoadAppList
// empties its list, while LoadAppListNotes leaves the map as it was.
void TestAppList::loadAppListFailureEmptiesList()
{
    CXmlConfig store = MakeStore(Fixture(QStringLiteral("not_xml.xml")));
    CGlobalData::g_Applist = { kKrita };
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("parse file failed")));
    QCOMPARE(store.LoadAppList(), 0);
    QVERIFY(CGlobalData::g_Applist.isEmpty());

    g_mapAppListNotes.insert(kKrita, AppListNote{ QStringLiteral("Krita"), QString(), false });
    // Each ignoreMessage covers one message, so this second one requires the notes load to report
    // a parse failure of its own.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("parse file failed")));
    QCOMPARE(store.LoadAppListNotes(), 0);
    QCOMPARE(g_mapAppListNotes.size(), 1);
}

void TestAppList::saveNotesFollowsTheMap()
{
    // The file holds krita, gone and Paint; the map krita, Paint and gimp.
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    CXmlConfig store = MakeStore(configFile);
    g_mapAppListNotes.insert(kKrita, AppListNote{ QStringLiteral("Krita 5"), QString(), false });
    g_mapAppListNotes.insert(kPaint, AppListNote{ QStringLiteral("Paint"),
                                                  QStringLiteral("sketches"), false });
    g_mapAppListNotes.insert(kGimp, AppListNote{ QStringLiteral("GIMP"), QStringLiteral("photos"),
                                                 false });
    QCOMPARE(store.SaveAppListNotes(), 1);
    // Entries already in the file keep their place there, so krita stays ahead of Paint although
    // the map sorts Paint first. The gone entry is absent because the map lacks it.
    const QStringList expected = {
        kKrita + QStringLiteral("|Krita 5|"),           // updated, notes emptied
        kPaint + QStringLiteral("|Paint|sketches"),     // after the removed entry: updated
        kGimp + QStringLiteral("|GIMP|photos"),         // not in the file: appended
    };
    QCOMPARE(NoteEntries(configFile), expected);

    // A second save writes nothing twice.
    QCOMPARE(store.SaveAppListNotes(), 1);
    QCOMPARE(NoteEntries(configFile), expected);

    // The file reads back into the same map.
    const QMap<QString, AppListNote> saved = g_mapAppListNotes;
    // The copy in saved is independent of the global, so clearing here leaves the load as the only
    // source of what is compared next.
    g_mapAppListNotes.clear();
    QCOMPARE(store.LoadAppListNotes(), 1);
    // Keys are compared first because value() returns a default note for a missing key, which
    // would blur the cause of a failure below.
    QCOMPARE(g_mapAppListNotes.keys(), saved.keys());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        QCOMPARE(g_mapAppListNotes.value(it.key()).name, it->name);
        QCOMPARE(g_mapAppListNotes.value(it.key()).notes, it->notes);
    }

    // An empty map empties the element.
    g_mapAppListNotes.clear();
    QCOMPARE(store.SaveAppListNotes(), 1);
    QVERIFY(NoteEntries(configFile).isEmpty());
}

void TestAppList::saveNotesCreatesMissingParts_data()
{
    QTest::addColumn<QString>("notesXml");   // the AppListNotes element; "-" for none
    QTest::addColumn<QStringList>("expected");

    // With nothing in the file to keep in place, the entries come out in map order, gimp before
    // krita. In the next row krita is already in the file, so it stays first, gains its Name and
    // Notes, and gimp is appended.
    QTest::newRow("no AppListNotes element: created in path order")
        << QStringLiteral("-")
        << QStringList{ kGimp + QStringLiteral("|GIMP|"), kKrita + QStringLiteral("|Krita|k") };
    QTest::newRow("entry without Name and Notes")
        << QStringLiteral("<AppListNotes><path><AppPath>%1</AppPath></path></AppListNotes>")
               .arg(kKrita)
        << QStringList{ kKrita + QStringLiteral("|Krita|k"), kGimp + QStringLiteral("|GIMP|") };
}

void TestAppList::saveNotesCreatesMissingParts()
{
    QFETCH(QString, notesXml);
    QFETCH(QStringList, expected);

    const QString configFile = m_dir->path() + QStringLiteral("/config.xml");
    QString xml = QStringLiteral("<Settings><Config version=\"1.0.0.1\"/><RadialConfig/>");
    if (notesXml != QLatin1String("-"))
        xml += notesXml;
    QVERIFY(WriteBytes(configFile, (xml + QStringLiteral("</Settings>")).toUtf8()));

    CXmlConfig store = MakeStore(configFile);
    g_mapAppListNotes.insert(kKrita, AppListNote{ QStringLiteral("Krita"), QStringLiteral("k"),
                                                  false });
    g_mapAppListNotes.insert(kGimp, AppListNote{ QStringLiteral("GIMP"), QString(), false });
    QCOMPARE(store.SaveAppListNotes(), 1);
    QCOMPARE(NoteEntries(configFile), expected);
    // elementsByTagName searches at every depth, so this catches a second AppListNotes element
    // wherever a save might have put it.
    QCOMPARE(ParseFile(configFile).documentElement().elementsByTagName(
                 QStringLiteral("AppListNotes")).count(), 1);
}

// After an import the notes are the new file's: those of applications it does not list are
// gone from memory too, and would otherwise be shown and saved again.
void TestAppList::loadNotesHoldsTheFileEntriesOnly()
{
    const QString configFile = CopyFixture(QStringLiteral("applist_config.xml"), m_dir->path());
    CXmlConfig store = MakeStore(configFile);
    g_mapAppListNotes.insert(kGimp, AppListNote{ QStringLiteral("GIMP"), QString(), false });
    // Both texts differ from the file's, so the checks below show that the load overwrites name
    // and notes of an entry already in memory.
    g_mapAppListNotes.insert(kKrita, AppListNote{ QStringLiteral("old"), QStringLiteral("old"), false });
    QCOMPARE(store.LoadAppListNotes(), 1);
    // The second load starts from the first one's result and must leave the same three entries.
    QCOMPARE(store.LoadAppListNotes(), 1);
    // The file's three entries, each once; the entry it does not hold is gone.
    QCOMPARE(g_mapAppListNotes.keys(), (QStringList{ kPaint, kGone, kKrita }));
    QCOMPARE(g_mapAppListNotes.value(kKrita).name, QStringLiteral("Krita"));
    QCOMPARE(g_mapAppListNotes.value(kKrita).notes, QStringLiteral("painting"));
    QCOMPARE(g_mapAppListNotes.value(kPaint).notes, QString());
}

// Bit n of the mask stands for record n, and a set bit turns that record's flag to 0. The records
// covered are 0 up to and including the monitor count, so mask 5 on three monitors clears records
// 0 and 2 and leaves 1 and 3 set.
void TestAppList::displaySwitchMask_data()
{
    QTest::addColumn<int>("monitors");
    QTest::addColumn<int>("penDisplay");
    QTest::addColumn<quint32>("maskIn");
    QTest::addColumn<QString>("flags");     // records 0..9 after SetDisplaySwitchMask
    QTest::addColumn<QString>("maskOut");   // GetDisplaySwitchMask afterwards

    // Every record starts as taking part in switching (1).
    QTest::newRow("mask 5 on three monitors") << 3 << 0 << 5u << "0101111111" << "5";
    // Record 2 belongs to the pen display and stays 1 although its bit is set, so mask 5 reads
    // back as 1. A pen display index of 0, as in most rows, does not exempt record 0.
    QTest::newRow("pen display on monitor 2 takes part") << 3 << 2 << 5u << "0111111111"
                                                         << "1";
    QTest::newRow("zero mask") << 2 << 0 << 0u << "1111111111" << "0";
    // One monitor covers records 0 and 1, so of 0xFF only the two lowest bits count: 3.
    QTest::newRow("bits beyond the monitors are ignored") << 1 << 0 << 0xFFu << "0011111111"
                                                          << "3";
    QTest::newRow("single monitor, all displays off") << 1 << 0 << 1u << "0111111111" << "1";
    QTest::newRow("no monitor: record 0 only") << 0 << 0 << 3u << "0111111111" << "1";
    // Fifteen monitors would reach record 15, but the table ends at record 9. Ten set bits read
    // back as 1023.
    QTest::newRow("at most ten records") << 15 << 0 << 0xFFFFu << "0000000000" << "1023";
    QTest::newRow("pen display index out of range") << 3 << 12 << 6u << "1001111111" << "6";
    // Here not even record 0 is covered, unlike with a count of 0, so the mask changes nothing and
    // reads back as 0.
    QTest::newRow("negative monitor count") << -1 << 0 << 1u << "1111111111" << "0";
}

void TestAppList::displaySwitchMask()
{
    QFETCH(int, monitors);
    QFETCH(int, penDisplay);
    QFETCH(quint32, maskIn);
    QFETCH(QString, flags);
    QFETCH(QString, maskOut);

    FakeDisplayTable table;
    table.screenCount = monitors;
    table.penDisplay = penDisplay;
    // Flags start as false, which is also what a set bit produces, so they are raised first to
    // make untouched records visible.
    std::fill(std::begin(table.flags), std::end(table.flags), true);
    CXmlConfig store = MakeStore(QString());
    store.SetDisplaySwitchTable(&table);

    store.SetDisplaySwitchMask(maskIn);
    QCOMPARE(table.Flags(), flags);
    QCOMPARE(store.GetDisplaySwitchMask(), maskOut);
    // Covers the write and the read back together, which matters for the rows with 15 monitors and
    // with pen display index 12.
    QVERIFY(!table.strayAccess);

    // The mask read back restores the same flags on a fresh table.
    FakeDisplayTable restored;
    restored.screenCount = monitors;
    restored.penDisplay = penDisplay;
    std::fill(std::begin(restored.flags), std::end(restored.flags), true);
    store.SetDisplaySwitchTable(&restored);
    // Uses the mask read back, not the one passed in: 0xFF on one monitor comes back as 3, and 3
    // must give the same flags.
    store.SetDisplaySwitchMask(maskOut.toUInt());
    QCOMPARE(restored.Flags(), flags);
}

// Without a table, setting a mask has no effect and reading one gives "0", not the 7 just passed.
void TestAppList::displaySwitchMaskWithoutTable()
{
    CXmlConfig store = MakeStore(QString());
    store.SetDisplaySwitchMask(7);
    QCOMPARE(store.GetDisplaySwitchMask(), QStringLiteral("0"));
}

// Runs the tests on a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestAppList)

#include "AppListTest.moc"
