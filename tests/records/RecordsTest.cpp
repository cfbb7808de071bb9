/*
 * Tests the fixed-width records and their helpers: cutting UTF-8 text to a field, owning
 * application configurations in a map that is also linked as a chain, checked indexing, pressure
 * and light tables, and zeroed record memory. Each test builds its own records on the heap,
 * changes them through the helpers and then checks both the visible result and the invariants
 * behind it. checkField holds the rules for text fields and checkChain those for map and chain;
 * the tests call them after each kind of change. Ownership mistakes show best under a memory
 * checker, since several tests end by freeing what they built.
 */
#include "records/CornerLightColors.h"
#include "records/SettingsRecords.h"

#include <QStringDecoder>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every byte after the text is NUL, the text is valid UTF-8 and a prefix of the source.
template <std::size_t N>
void checkField(const char (&field)[N], const QByteArray& source)
{
    // A length of N would mean that no terminator fitted. A failing check in this helper returns
    // only from the helper: the calling test is marked as failed but goes on.
    const qsizetype length = RecordTextLength(field);
    QVERIFY(length < qsizetype(N));
    for (std::size_t i = std::size_t(length); i < N; ++i)
        QCOMPARE(field[i], '\0');
    QVERIFY(source.startsWith(QByteArray(field, length)));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(field, length));
    QVERIFY(!decoder.hasError());
    // The decoder keeps an unfinished last sequence for a next call instead of reporting an error,
    // so it is the way back to bytes that catches a character cut in half: the text then comes out
    // shorter than the field.
    QCOMPARE(text.toUtf8(), QByteArray(field, length));
}

// Path and colour are set after the initialiser, because that clears the whole record.
std::unique_ptr<TABLETAPPCONFIG> tabletApp(const char* path, int16_t color = 0)
{
    auto config = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*config);
    SetRecordText(config->path, path);
    config->color = color;
    return config;
}

// Follows next from head to the end. The walk stops at 100 records, far above the three that the
// chains here reach, so a cycle shows up as a wrong size instead of a test that hangs.
template <class Record>
QList<Record*> chainOf(Record* head)
{
    QList<Record*> chain;
    for (Record* r = head; r && chain.size() < 100; r = r->next)
        chain.append(r);
    return chain;
}

// The chain links exactly the records of the map, ending at tail.
template <class Record, class Map>
void checkChain(Record* head, Record* tail, const Map& map)
{
    const QList<Record*> chain = chainOf(head);
    QCOMPARE(chain.size(), map.size());
    // With equal sizes and distinct records in the map, finding each of them in the chain leaves
    // no room for a stranger or a duplicate. An empty map needs a null tail.
    for (Record* r : map)
        QVERIFY(chain.contains(r));
    QCOMPARE(tail, chain.isEmpty() ? nullptr : chain.last());
}

// Byte 0 is zero and every byte equals the one before it. memcmp does the reading: the test's
// own code is compiled without optimisation, and a loop of its own over the records' hundreds
// of kilobytes took most of this program's time (nearly all of it under valgrind).
bool AllZero(const void* block, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    // For four bytes this compares bytes 0 to 2 with bytes 1 to 3, so each equals its neighbour
    // and, through byte 0, zero. For a single byte memcmp gets length 0 and reports equality.
    return size == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0);
}

// Records of three sizes made through RecordMemory, each checked all zero and scribbled over.
struct MadeRecords {
    std::vector<std::unique_ptr<REMOTEAPPCONFIG>> remotes;
    std::vector<std::unique_ptr<TABLETAPPCONFIG>> tablets;
    std::vector<std::unique_ptr<RADIALAPPCONFIG>> radials;
    // Stays false once a record has failed, so one check after a Make() covers the earlier rounds
    // as well.
    bool allZero = true;

    // Each index gives a remote and a tablet record, and every eighth also a radial one: Make(120)
    // adds 120, 120 and 15. Mixing the sizes puts requests of different lengths next to each
    // other.
    void Make(int count)
    {
        for (int i = 0; i < count; ++i) {
            remotes.push_back(Checked(NewZeroRecord<REMOTEAPPCONFIG>()));
            tablets.push_back(Checked(NewZeroRecord<TABLETAPPCONFIG>()));
            if (i % 8 == 0)
                radials.push_back(Checked(std::make_unique<RADIALAPPCONFIG>()));
        }
    }

    template <class Record>
    std::unique_ptr<Record> Checked(std::unique_ptr<Record> record)
    {
        // The check has to come before the scribbling. The pattern 0xA5 then makes sure that a
        // block which is freed and handed out again without being cleared is noticed.
        allZero = allZero && AllZero(record.get(), sizeof(Record));
        std::memset(static_cast<void*>(record.get()), 0xA5, sizeof(Record));
        return record;
    }

    // Whether no two records share a byte.
    bool Apart() const
    {
        std::vector<std::pair<const char*, std::size_t>> blocks;
        for (const auto& r : remotes)
            blocks.emplace_back(reinterpret_cast<const char*>(r.get()), sizeof *r);
        for (const auto& r : tablets)
            blocks.emplace_back(reinterpret_cast<const char*>(r.get()), sizeof *r);
        for (const auto& r : radials)
            blocks.emplace_back(reinterpret_cast<const char*>(r.get()), sizeof *r);
        // Pairs sort by address first, so comparing neighbours is enough: if each block ends
        // before the next one starts, no two further apart can meet. Blocks that only touch are
        // fine, such as 100 bytes at 1000 followed by a block at 1100.
        std::sort(blocks.begin(), blocks.end());
        for (std::size_t i = 1; i < blocks.size(); ++i) {
            if (blocks[i - 1].first + blocks[i - 1].second > blocks[i].first)
                return false;
        }
        return true;
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it fills the table of rows for the slot of the same name, which then runs
// once per row.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void functionTextIsCutAtCharacterBoundary_data();
    void functionTextIsCutAtCharacterBoundary();
    void characterLimitedTexts_data();
    void characterLimitedTexts();
    void invalidUtf8IsCutWithinField();
    void unterminatedFieldsAreReadAndCopiedWithinBounds();
    void wholeCopyOfAppConfigIsIndependent();
    void releasingTabletDataFreesChainedAppConfigs();
    void replacingAnAppConfigOfTheSamePath();
    void staleNextAfterWholeCopyIsRepaired();
    void reinitialisingTabletDataReleasesAppConfigs();
    void remoteAppConfigsAndRemoteList();
    void remoteConfigInForceGoesWithItsConfiguration();
    void radialChainFollowsPathOrder();
    void indexHelpersRejectOutOfRange_data();
    void indexHelpersRejectOutOfRange();
    void indexHelpersWithRecordFields();
    void pressurePresets();
    void pressureLevelOfACurve_data();
    void pressureLevelOfACurve();
    void cornerLightEntries_data();
    void cornerLightEntries();
    void recordMemoryHandsOutZeroedBlocks();
};

void TestRecords::functionTextIsCutAtCharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedBytes");

    const QString threeByte = QString(867, QChar(0x4E2D));   // 2601 bytes
    // This character lies outside the 16-bit range: two UTF-16 units in a QString, but four bytes
    // in UTF-8.
    const QString fourByte = QString::fromUcs4(U"\U0001F58A").repeated(650);   // 2600 bytes
    // The expected lengths follow from room for 2559 bytes and a terminator, filled with whole
    // characters only. 853 characters of 3 bytes fill the 2559 exactly; after a leading "a" only
    // 852 fit, 1 + 2556 = 2557. With 2 bytes each, 1279 characters give 2558, and with 4 bytes
    // each, 639 give 2556.
    QTest::newRow("3-byte characters, 2601 bytes") << threeByte << 2559;
    QTest::newRow("1 + 3-byte characters") << (QStringLiteral("a") + threeByte) << 2557;
    QTest::newRow("2-byte characters") << QString(1300, QChar(0x00E9)) << 2558;
    QTest::newRow("4-byte characters") << fourByte << 2556;
    QTest::newRow("ascii 2560") << QString(2560, QLatin1Char('x')) << 2559;
    QTest::newRow("ascii 2559 kept whole") << QString(2559, QLatin1Char('x')) << 2559;
    QTest::newRow("3-byte 2559 kept whole") << QString(853, QChar(0x4E2D)) << 2559;
    QTest::newRow("empty") << QString() << 0;
}

void TestRecords::functionTextIsCutAtCharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(int, expectedBytes);

    auto key = std::make_unique<KEYFUNDATA>();
    std::memset(key->text, 'z', sizeof key->text);   // stale content must not survive
    SetRecordText(key->text, text);
    QCOMPARE(RecordTextLength(key->text), expectedBytes);
    checkField(key->text, text.toUtf8());

    // The same through the byte-level writer.
    const QByteArray utf8 = text.toUtf8();
    auto copy = std::make_unique<KEYFUNDATA>();
    SetRecordText(copy->text, utf8.constData(), utf8.size());
    // The whole field is compared, not just the text. One field held 'z' before and the other was
    // zeroed, so they match only if the bytes after the text are cleared too.
    QCOMPARE(std::memcmp(copy->text, key->text, sizeof key->text), 0);
}

void TestRecords::characterLimitedTexts_data()
{
    // Each row gives one text and what two fields with different limits keep of it. The name stops
    // at 50 characters or 159 bytes, whichever comes first: 50 characters of 3 bytes take 150 and
    // fit, while of the 4-byte ones only 39 do (156 bytes), since 40 would need 160. The notes
    // have room for 254 bytes, so an 85th character of 3 bytes, ending at 255, is dropped.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedNotes");

    // Counts as one character against the limits although it is two UTF-16 units: 49 letters and
    // one pen are 50 characters, but a QString of size 51.
    const QString pen = QString::fromUcs4(U"\U0001F58A");
    QTest::newRow("short") << QStringLiteral("Tango") << QStringLiteral("Tango")
                           << QStringLiteral("Tango");
    QTest::newRow("60 ascii") << QString(60, QLatin1Char('n')) << QString(50, QLatin1Char('n'))
                              << QString(60, QLatin1Char('n'));
    QTest::newRow("300 ascii") << QString(300, QLatin1Char('n'))
                               << QString(50, QLatin1Char('n'))
                               << QString(254, QLatin1Char('n'));
    // 50 characters of 4 bytes do not fit 159 bytes: the byte limit cuts further.
    QTest::newRow("50 four-byte") << pen.repeated(50) << pen.repeated(39) << pen.repeated(50);
    // 255 characters of 3 bytes: notes keep 84 whole characters (252 bytes).
    QTest::newRow("3-byte notes") << QString(255, QChar(0x4E2D)) << QString(50, QChar(0x4E2D))
                                  << QString(84, QChar(0x4E2D));
    // A character limit never splits a surrogate pair.
    QTest::newRow("surrogates") << (QString(49, QLatin1Char('a')) + pen + pen)
                                << (QString(49, QLatin1Char('a')) + pen)
                                << (QString(49, QLatin1Char('a')) + pen + pen);
}

void TestRecords::characterLimitedTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedNotes);

    auto tablet = std::make_unique<TABLETXMLDATA>();
    // The character limit applies on top of the field's own width, which the helper takes from the
    // array.
    SetRecordText(tablet->name, text, TabletNameMaxCharacters);
    SetRecordText(tablet->notes, text, TabletNotesMaxCharacters);
    QCOMPARE(RecordText(tablet->name), expectedName);
    QCOMPARE(RecordText(tablet->notes), expectedNotes);
    checkField(tablet->name, text.toUtf8());
    checkField(tablet->notes, text.toUtf8());
}

void TestRecords::invalidUtf8IsCutWithinField()
{
    // Continuation bytes only, so stepping back from the cut finds no start of a character. The
    // field must still be filled to 13 bytes and terminated, neither overrun nor left empty.
    const QByteArray continuation(40, '\x80');
    char field[14];
    SetRecordText(field, continuation);
    QCOMPARE(RecordTextLength(field), 13);
    QCOMPARE(field[13], '\0');

    // No room and a negative length both give 0, so a caller can use the result as a byte count
    // without a check of its own.
    QCOMPARE(Utf8CutLength("abc", 3, 0), 0);
    QCOMPARE(Utf8CutLength("abc", -1, 10), 0);
}

void TestRecords::unterminatedFieldsAreReadAndCopiedWithinBounds()
{
    auto remote = std::make_unique<REMOTEXMLDATA>();
    // All 14 bytes are used, so the array's width is the only thing that can end a read.
    std::memset(remote->key, 'k', sizeof remote->key);   // no terminator
    QCOMPARE(RecordText(remote->key), QString(14, QLatin1Char('k')));

    // Field to field copies read the source only within its width.
    char wide[40];
    SetRecordText(wide, remote->key);
    QCOMPARE(RecordText(wide), QString(14, QLatin1Char('k')));
    // Six bytes leave room for five characters and the terminator.
    char narrow[6];
    SetRecordText(narrow, remote->key);
    QCOMPARE(RecordText(narrow), QString(5, QLatin1Char('k')));

    // Copying a field onto itself keeps it.
    SetRecordText(wide, wide);
    QCOMPARE(RecordText(wide), QString(14, QLatin1Char('k')));
}

void TestRecords::wholeCopyOfAppConfigIsIndependent()
{
    // The original is in no chain, so the next pointer that both kinds of copy carry along is
    // null.
    auto original = tabletApp("C:/Apps/paint.exe", 3);
    SetRecordText(original->K[4].func.text, "2|Copy|Ctrl+C|17:29+67:46");
    original->LargePen.Pen = *PressurePreset(2);

    auto assigned = std::make_unique<TABLETAPPCONFIG>();
    *assigned = *original;
    auto copied = std::make_unique<TABLETAPPCONFIG>();
    // Copying the raw bytes must do the same as the assignment, which holds only while the record
    // keeps its content inline and owns nothing through pointers.
    std::memcpy(static_cast<void*>(copied.get()), original.get(), sizeof(TABLETAPPCONFIG));

    for (TABLETAPPCONFIG* copy : { assigned.get(), copied.get() }) {
        QCOMPARE(RecordText(copy->K[4].func.text), QStringLiteral("2|Copy|Ctrl+C|17:29+67:46"));
        SetRecordText(copy->K[4].func.text, "2|Paste|Ctrl+V|17:29+86:47");
        copy->LargePen.Pen.px = 0.1f;
    }
    // Both copies have been overwritten by now; had either shared storage with the original, the
    // original would show the pasted text.
    QCOMPARE(RecordText(original->K[4].func.text), QStringLiteral("2|Copy|Ctrl+C|17:29+67:46"));
    QCOMPARE(original->LargePen.Pen.px, PressurePreset(2)->px);
    QCOMPARE(original->color, int16_t(3));
}

void TestRecords::releasingTabletDataFreesChainedAppConfigs()
{
    auto tablet = std::make_unique<TABLETXMLDATA>();
    QVERIFY(tablet->appConfigs.isEmpty());
    QCOMPARE(tablet->appTail, nullptr);

    const char* paths[] = { "C:/a.exe", "C:/b.exe", "C:/c.exe" };
    // AddAppConfig takes the record over and returns the one it displaced. Each path is new here,
    // so nothing comes back.
    for (const char* path : paths)
        QCOMPARE(AddAppConfig(*tablet, tabletApp(path)), nullptr);
    QCOMPARE(tablet->appConfigs.size(), 3);
    checkChain(tablet->appHead, tablet->appTail, tablet->appConfigs);
    QVERIFY(FindAppConfig(*tablet, QStringLiteral("C:/b.exe")));
    QCOMPARE(FindAppConfig(*tablet, QStringLiteral("c:/b.exe")), nullptr);   // case-sensitive

    // Taking one out hands it over and leaves the other two chained.
    std::unique_ptr<TABLETAPPCONFIG> taken = TakeAppConfig(*tablet, QStringLiteral("C:/b.exe"));
    // The record was entered between the other two, so its neighbours have to be joined. Its own
    // next is cleared, as it would otherwise point into a chain it no longer belongs to.
    QVERIFY(taken);
    QCOMPARE(taken->next, nullptr);
    checkChain(tablet->appHead, tablet->appTail, tablet->appConfigs);
    QCOMPARE(TakeAppConfig(*tablet, QStringLiteral("C:/b.exe")), nullptr);
    // Given back to the tablet, so that the release below has all three records to free.
    QCOMPARE(AddAppConfig(*tablet, std::move(taken)), nullptr);

    tablet.reset();   // ASan/LSan report a leak or a double free here
}

void TestRecords::replacingAnAppConfigOfTheSamePath()
{
    auto tablet = std::make_unique<TABLETXMLDATA>();
    AddAppConfig(*tablet, tabletApp("C:/a.exe", 1));
    AddAppConfig(*tablet, tabletApp("C:/b.exe", 2));

    // The path is already entered, so the old record (colour 1) comes back to the caller and the
    // new one (colour 5) takes its place; the count stays at two.
    std::unique_ptr<TABLETAPPCONFIG> replaced = AddAppConfig(*tablet, tabletApp("C:/a.exe", 5));
    QVERIFY(replaced);
    QCOMPARE(replaced->color, int16_t(1));
    QCOMPARE(replaced->next, nullptr);
    QCOMPARE(tablet->appConfigs.size(), 2);
    QCOMPARE(FindAppConfig(*tablet, QStringLiteral("C:/a.exe"))->color, int16_t(5));
    QVERIFY(!chainOf(tablet->appHead).contains(replaced.get()));
    checkChain(tablet->appHead, tablet->appTail, tablet->appConfigs);
    // Freed before the tests below walk the chain again, so a link still leading to it would be a
    // read of freed memory.
    replaced.reset();

    // Entering a record that is already entered changes nothing.
    TABLETAPPCONFIG* entered = FindAppConfig(*tablet, QStringLiteral("C:/b.exe"));
    // The map already owns this record, and the temporary pointer is a second owner. That works
    // only because AddAppConfig recognises the record and returns null: handing it back would free
    // it while it is still entered.
    QCOMPARE(AddAppConfig(*tablet, std::unique_ptr<TABLETAPPCONFIG>(entered)), nullptr);
    QCOMPARE(tablet->appConfigs.size(), 2);

    // A record renamed in place and entered again is owned under its new path only.
    SetRecordText(entered->path, "C:/renamed.exe");
    // Only the record's own text has changed so far; the map still lists it under C:/b.exe. The
    // old entry has to go, or one record would be owned twice.
    QCOMPARE(AddAppConfig(*tablet, std::unique_ptr<TABLETAPPCONFIG>(entered)), nullptr);
    QCOMPARE(tablet->appConfigs.size(), 2);
    QCOMPARE(FindAppConfig(*tablet, QStringLiteral("C:/b.exe")), nullptr);
    QCOMPARE(FindAppConfig(*tablet, QStringLiteral("C:/renamed.exe")), entered);
    checkChain(tablet->appHead, tablet->appTail, tablet->appConfigs);

    QCOMPARE(AddAppConfig(*tablet, nullptr), nullptr);
}

void TestRecords::staleNextAfterWholeCopyIsRepaired()
{
    auto tablet = std::make_unique<TABLETXMLDATA>();
    for (const char* path : { "C:/a.exe", "C:/b.exe", "C:/c.exe" })
        AddAppConfig(*tablet, tabletApp(path));

    // A whole copy between chained records carries the source's next (here: a cycle).
    TABLETAPPCONFIG* first = tablet->appHead;
    TABLETAPPCONFIG* last = tablet->appTail;
    *last = *first;
    // The copy also overwrote the path, so it is restored from the map's key, which the copy did
    // not touch.
    SetRecordText(last->path, tablet->appConfigs.key(last));
    last->next = first;

    // Takes out the middle record and frees it at once, since the returned owner is dropped. The
    // two that remain must form a chain with a proper end, although last still pointed back to
    // first.
    TakeAppConfig(*tablet, RecordText(first->next->path));
    checkChain(tablet->appHead, tablet->appTail, tablet->appConfigs);
    QCOMPARE(tablet->appConfigs.size(), 2);
}

void TestRecords::reinitialisingTabletDataReleasesAppConfigs()
{
    auto tablet = std::make_unique<TABLETXMLDATA>();
    // The values cover the different kinds of member: text fields, a QString, a number, nested
    // records and the owned configurations. Each must be back in its initial state after the call.
    SetRecordText(tablet->key, "Mab12cd34ef56");
    tablet->ColorSetNotes = QStringLiteral("warm");
    tablet->DeviceKeyNum = 8;
    SetRecordText(tablet->CurrentConfig.K[0].func.text, "x");
    tablet->DefaultConfig.LargePen.Tilt = 1.5f;
    AddAppConfig(*tablet, tabletApp("C:/a.exe"));
    AddAppConfig(*tablet, tabletApp("C:/b.exe"));

    // Called on a record in use, so it must free the two configurations and not merely clear the
    // pointers to them.
    InitTabletXmlData(*tablet);
    QVERIFY(tablet->appConfigs.isEmpty());
    QCOMPARE(tablet->appHead, nullptr);
    QCOMPARE(tablet->appTail, nullptr);
    QVERIFY(tablet->ColorSetNotes.isEmpty());
    QCOMPARE(RecordTextLength(tablet->key), 0);
    QCOMPARE(tablet->DeviceKeyNum, int16_t(0));
    QCOMPARE(RecordTextLength(tablet->CurrentConfig.K[0].func.text), 0);
    QCOMPARE(tablet->DefaultConfig.LargePen.Tilt, 0.0f);
}

// Records live in memory of their own: every block comes all zero, also one freed after it
// was written (on this thread or another) or whose pages were given back since, and no two
// blocks overlap, across more than one region of that memory (about 50 MB here).
void TestRecords::recordMemoryHandsOutZeroedBlocks()
{
    MadeRecords made;
    made.Make(120);
    QVERIFY(made.allZero);
    QVERIFY(made.Apart());

    // Every other record freed, here and on another thread, then made again.
    for (std::size_t i = 0; i < made.remotes.size(); i += 2)
        made.remotes[i].reset();
    // Frees on a thread other than the one that allocated. It is joined at once, so the vectors
    // are not touched from two threads at the same time.
    std::thread([&] {
        for (std::size_t i = 0; i < made.tablets.size(); i += 2)
            made.tablets[i].reset();
        made.radials.clear();
    }).join();
    // The emptied slots have to go before Apart() runs: it would take two null pointers for two
    // blocks at address 0 and report an overlap.
    std::erase(made.remotes, nullptr);
    std::erase(made.tablets, nullptr);
    made.Make(60);
    QVERIFY(made.allZero);
    QVERIFY(made.Apart());

    // Freed blocks whose pages went back to the system, beside written neighbours.
    const bool inRegions = RecordMemory::InRegions(made.remotes.front().get());
    std::size_t freedRemotes = 0;
    for (std::size_t i = 1; i < made.remotes.size(); i += 2, ++freedRemotes)
        made.remotes[i].reset();
    for (std::size_t i = 1; i < made.tablets.size(); i += 2)
        made.tablets[i].reset();
    std::erase(made.remotes, nullptr);
    std::erase(made.tablets, nullptr);
    // A block need not start or end on a page boundary, and a page shared with a live neighbour
    // has to stay. That can cost up to one page at each end, hence the two pages taken off per
    // freed remote below. Outside the regions nothing is given back.
    const std::size_t released = RecordMemory::ReleaseFreeBlocks();
    if (inRegions) // at least the whole pages of the freed remotes (pages of up to 64 KB)
        QVERIFY(released >= freedRemotes * (sizeof(REMOTEAPPCONFIG) - 2 * 65536));
    else
        QCOMPARE(released, std::size_t(0));
    // The first and last bytes are the ones a release of neighbouring pages would damage if it
    // reached too far.
    QVERIFY(std::all_of(made.remotes.begin(), made.remotes.end(), [](const auto& r) {
        return reinterpret_cast<const unsigned char*>(r.get())[0] == 0xA5
            && reinterpret_cast<const unsigned char*>(r.get())[sizeof *r - 1] == 0xA5;
    }));
    // More records than were freed, so the round draws on released blocks as well as on further
    // memory.
    made.Make(100);
    QVERIFY(made.allZero);
    QVERIFY(made.Apart());

    // A record's own initialiser and new T() agree with the zeroed memory.
    auto initialised = NewZeroRecord<TABLETAPPCONFIG>();
    // Filled with a nonzero pattern first, so that the zeros checked below come from the
    // initialiser and not from the allocation.
    std::memset(static_cast<void*>(initialised.get()), 0x5A, sizeof(TABLETAPPCONFIG));
    InitTabletAppConfig(*initialised);
    QVERIFY(AllZero(initialised.get(), sizeof(TABLETAPPCONFIG)));
    QVERIFY(AllZero(std::make_unique<REMOTESETDATA>().get(), sizeof(REMOTESETDATA)));
}

void TestRecords::remoteAppConfigsAndRemoteList()
{
    auto device = std::make_unique<DEVICEXMLDATA>();

    auto makeRemote = [](const char* key, const char* name) {
        auto remote = std::make_unique<REMOTEXMLDATA>();
        SetRecordText(remote->key, key);
        SetRecordText(remote->name, name);
        // The third path repeats the first, so its configuration replaces the earlier one, which
        // is freed when the returned owner is dropped. Two remain.
        for (const char* path : { "C:/a.exe", "C:/b.exe", "C:/a.exe" }) {
            auto config = std::make_unique<REMOTEAPPCONFIG>();
            InitRemoteAppConfig(*config);
            SetRecordText(config->path, path);
            AddAppConfig(*remote, std::move(config));
        }
        return remote;
    };

    QCOMPARE(AddRemote(*device, makeRemote("M000000000001", "first")), nullptr);
    QCOMPARE(AddRemote(*device, makeRemote("M000000000002", "other")), nullptr);
    // A borrowed pointer: the device owns the record until the reload below hands it over in
    // replaced, and it stays valid until replaced is reset.
    REMOTEXMLDATA* first = FindRemote(*device, QStringLiteral("M000000000001"));
    QVERIFY(first);
    QCOMPARE(first->appConfigs.size(), 2);
    checkChain(first->appHead, first->appTail, first->appConfigs);

    // A reload of the same key takes the earlier record out and appends the new one.
    std::unique_ptr<REMOTEXMLDATA> replaced =
        AddRemote(*device, makeRemote("M000000000001", "reloaded"));
    QCOMPARE(replaced.get(), first);
    QCOMPARE(device->RemoteList.size(), 2);
    QCOMPARE(RecordText(device->RemoteList.last()->name), QStringLiteral("reloaded"));
    // The first entry is now the remote called "other". Entering it again must be recognised by
    // the record itself, as the temporary pointer is a second owner of it.
    QCOMPARE(AddRemote(*device, std::unique_ptr<REMOTEXMLDATA>(device->RemoteList.first())),
             nullptr);
    QCOMPARE(device->RemoteList.size(), 2);
    replaced.reset();

    SetTabletData(*device, std::make_unique<TABLETXMLDATA>());
    AddAppConfig(*device->TabletData, tabletApp("C:/a.exe"));
    device.reset();   // frees the remotes, their configurations and the tablet data
}

// A remote's configuration in force is dropped in the change that frees it: taken, replaced
// by a configuration of the same path, or released with all; the remote's own stays.
void TestRecords::remoteConfigInForceGoesWithItsConfiguration()
{
    auto remote = std::make_unique<REMOTEXMLDATA>();
    // Returns a borrowed pointer to the configuration, fetched before the move; the remote owns
    // the record from then on.
    const auto add = [&](const char* path) {
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        InitRemoteAppConfig(*config);
        SetRecordText(config->path, path);
        REMOTEAPPCONFIG* added = config.get();
        AddAppConfig(*remote, std::move(config));
        return added;
    };
    remote->configInForce = add("C:/a.exe");
    add("C:/b.exe");
    QVERIFY(IsConfigOf(*remote, remote->configInForce));
    // Taking a different configuration must leave the one in force alone.
    QCOMPARE(TakeAppConfig(*remote, QStringLiteral("C:/b.exe"))->next, nullptr);
    QVERIFY(remote->configInForce);
    // The returned owner ends with this statement and the configuration with it, so a pointer left
    // in configInForce would lead to freed memory.
    QVERIFY(TakeAppConfig(*remote, QStringLiteral("C:/a.exe")));
    QCOMPARE(remote->configInForce, nullptr);

    remote->configInForce = add("C:/a.exe");
    // The new configuration has the path of the one in force. A non-null result means that the old
    // one was handed back; the new one does not come into force by itself.
    QVERIFY(AddAppConfig(*remote, [] {
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        InitRemoteAppConfig(*config);
        SetRecordText(config->path, "C:/a.exe");
        return config;
    }()));
    QCOMPARE(remote->configInForce, nullptr);

    remote->configInForce = FindAppConfig(*remote, QStringLiteral("C:/a.exe"));
    ReleaseAppConfigs(*remote);
    QCOMPARE(remote->configInForce, nullptr);
    // CurrentConfig is a member of the remote and not an entry of its map, so releasing the
    // entries does not end its life and the pointer may stay.
    remote->configInForce = &remote->CurrentConfig;
    ReleaseAppConfigs(*remote);
    QCOMPARE(remote->configInForce, &remote->CurrentConfig);
    QVERIFY(!IsConfigOf(*remote, nullptr));
}

void TestRecords::radialChainFollowsPathOrder()
{
    auto device = std::make_unique<DEVICEXMLDATA>();
    // Entered out of order and with one path twice: the second C:/a.exe replaces the first, and
    // the chain must run a, m, z whatever the order of entry.
    for (const char* path : { "C:/z.exe", "C:/a.exe", "C:/m.exe", "C:/a.exe" }) {
        auto config = std::make_unique<RADIALAPPCONFIG>();
        InitRadialAppConfig(*config);
        SetRecordText(config->path, path);
        AddRadialAppConfig(*device, std::move(config));
    }
    QCOMPARE(device->radialConfigs.size(), 3);
    QStringList order;
    for (RADIALAPPCONFIG* r : chainOf(device->radialHead))
        order.append(RecordText(r->path));
    QCOMPARE(order, QStringList({ "C:/a.exe", "C:/m.exe", "C:/z.exe" }));
    QCOMPARE(RecordText(device->radialTail->path), QStringLiteral("C:/z.exe"));

    // Must release the configurations and reset both ends of the chain, not only empty the map.
    InitDeviceRadial(*device);
    QVERIFY(device->radialConfigs.isEmpty());
    QCOMPARE(device->radialHead, nullptr);
    QCOMPARE(device->radialTail, nullptr);
}

void TestRecords::indexHelpersRejectOutOfRange_data()
{
    // Wide enough for the extremes of int and short in one column; the test narrows the value
    // itself where it needs a smaller type.
    QTest::addColumn<qlonglong>("index");
    QTest::addColumn<bool>("valid");

    QTest::newRow("-1") << -1LL << false;
    QTest::newRow("0") << 0LL << true;
    QTest::newRow("4 (last)") << 4LL << true;
    QTest::newRow("5 (size)") << 5LL << false;
    QTest::newRow("short min") << qlonglong(SHRT_MIN) << false;
    QTest::newRow("int max") << qlonglong(INT_MAX) << false;
    QTest::newRow("int min") << qlonglong(INT_MIN) << false;
}

void TestRecords::indexHelpersRejectOutOfRange()
{
    QFETCH(qlonglong, index);
    QFETCH(bool, valid);

    int values[5] = { 10, 11, 12, 13, 14 };
    const int (&constValues)[5] = values;
    std::array<int, 5> array = { 10, 11, 12, 13, 14 };

    QCOMPARE(InRange(values, index), valid);
    QCOMPARE(InRange(array, index), valid);
    QCOMPARE(RecordAt(values, index) != nullptr, valid);
    QCOMPARE(RecordAt(constValues, index) != nullptr, valid);
    QCOMPARE(RecordAt(array, index) != nullptr, valid);
    if (valid) {
        QCOMPARE(*RecordAt(values, index), 10 + int(index));
        QCOMPARE(*RecordAt(array, index), 10 + int(index));
    }
    // Only values that fit are narrowed. INT_MIN cut to 16 bits would be 0, a valid index, and the
    // expectation of the row would no longer hold.
    if (index >= SHRT_MIN && index <= SHRT_MAX)
        QCOMPARE(RecordAt(values, int16_t(index)) != nullptr, valid);
    // The same value seen as unsigned (a negative index wraps to a huge one).
    QCOMPARE(RecordAt(values, static_cast<unsigned>(index)) != nullptr, valid);
}

void TestRecords::indexHelpersWithRecordFields()
{
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    config->wid = 4;
    config->curID = 4;
    // wid counts from 1 and curID from 0: wid 4 means R[3], and wid 0 gives index -1, which must
    // yield null. Comparing addresses, not contents, shows that the right element was picked.
    QCOMPARE(RecordAt(config->R, config->wid - 1), &config->R[3]);
    QCOMPARE(RecordAt(config->Set, config->curID), &config->Set[4]);
    config->wid = 0;
    config->curID = 5;
    QCOMPARE(RecordAt(config->R, config->wid - 1), nullptr);
    QCOMPARE(RecordAt(config->Set, config->curID), nullptr);

    auto device = std::make_unique<DEVICEXMLDATA>();
    device->RadialCurrent.cID = 3;
    QCOMPARE(RecordAt(device->RadialCurrent.Set, device->RadialCurrent.cID), nullptr);
    QVERIFY(!InRange(device->RadialCurrent.Set[0].Item, 8));
}

void TestRecords::pressurePresets()
{
    QCOMPARE(PressurePreset(-4), nullptr);
    QCOMPARE(PressurePreset(4), nullptr);
    QCOMPARE(PressurePreset(0)->px, 0.5f);
    QCOMPARE(PressurePreset(-3)->px, 0.04f);
    QCOMPARE(PressurePreset(3)->p0, 0.14f);
    // The seven levels from -3 to 3 all exist and their curves all end at full value; -4 and 4
    // above are the first levels outside.
    for (int level = -3; level <= 3; ++level)
        QCOMPARE(PressurePreset(level)->p2, 1.0f);
}

void TestRecords::pressureLevelOfACurve_data()
{
    // The rows speak of s, the slope (1 - py) / (px - p0) from the control point to the start's
    // abscissa. Steep curves have low levels and flat ones high: an infinite s gives -3, and a
    // negative one gives 3.
    QTest::addColumn<float>("p0");
    QTest::addColumn<float>("px");
    QTest::addColumn<float>("py");
    QTest::addColumn<int>("level");

    // Each preset must be recognised as its own level, so the table and the bounds have to be
    // changed together.
    for (int level = PressureLevelMin; level <= PressureLevelMax; ++level) {
        const PRESSBEZIER& preset = *PressurePreset(level);
        QTest::addRow("preset %d", level) << preset.p0 << preset.px << preset.py << level;
    }
    // px = p0: a vertical start, s = +infinity.
    QTest::newRow("vertical") << 0.2f << 0.2f << 0.5f << -3;
    // 0 / 0: no slope at all.
    QTest::newRow("undefined slope") << 0.2f << 0.2f << 1.0f << 3;
    // The control point left of the start: a negative slope.
    QTest::newRow("falling") << 0.6f << 0.5f << 0.5f << 3;
    // Just above and on the single-precision bound 3.
    QTest::newRow("s just above 3") << 0.0f << 0.25f << 0.2499f << -2;
    // 0.75 / 0.25 is exactly 3 and belongs to level -1; the row before has 0.7501 / 0.25, about
    // 3.0004, and belongs to -2.
    QTest::newRow("s exactly 3") << 0.0f << 0.25f << 0.25f << -1;
    // The bound 0.69 in double precision: the float nearest 0.69 lies below it.
    QTest::newRow("s is the float 0.69") << 0.0f << 1.0f << 0.31f << 1;
}

void TestRecords::pressureLevelOfACurve()
{
    QFETCH(float, p0);
    QFETCH(float, px);
    QFETCH(float, py);
    QFETCH(int, level);
    QCOMPARE(PressureLevel(p0, px, py), level);
}


void TestRecords::cornerLightEntries_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("rgb");

    QTest::newRow("colour 4, medium") << 4 << 2 << QList<int>{20, 86, 3};
    QTest::newRow("colour 7, bright (last entry)") << 7 << 3 << QList<int>{247, 0, 0};
    QTest::newRow("colour 0, dim (first colour)") << 0 << 1 << QList<int>{18, 11, 9};
    // Level 0 is a level of its own and does not fall back to 2.
    QTest::newRow("level 0 is off") << 5 << 0 << QList<int>{0, 0, 0};
    // Values that name no row read as colour 0 and level 2, never past the table.
    QTest::newRow("colour 9, level 7") << 9 << 7 << QList<int>{150, 77, 47};
    // Colour and level fall back independently: colour 8 becomes 0, while level 3 is valid and
    // stands.
    QTest::newRow("colour 8, level 3") << 8 << 3 << QList<int>{255, 120, 90};
    QTest::newRow("colour -1, level 1") << -1 << 1 << QList<int>{18, 11, 9};
    // The reverse case: colour 3 stands and level 4 becomes 2.
    QTest::newRow("colour 3, level 4") << 3 << 4 << QList<int>{0, 86, 67};
    QTest::newRow("colour 2, level -1") << 2 << -1 << QList<int>{0, 0, 85};
    // Both values are out of range, so this is the entry for colour 0 and level 2, as for colour 9
    // and level 7.
    QTest::newRow("short extremes") << int(SHRT_MIN) << int(SHRT_MAX) << QList<int>{150, 77, 47};
}

void TestRecords::cornerLightEntries()
{
    QFETCH(int, color);
    QFETCH(int, level);
    QFETCH(QList<int>, rgb);

    const CORNERLIGHTCOLOR entry = CornerLightColors::entry(color, level);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{entry.red, entry.green, entry.blue}), rgb);
}

// Runs with a QCoreApplication only, so the tests need no display. The .moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "RecordsTest.moc"
