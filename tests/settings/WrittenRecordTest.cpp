// A save compares what it would write into an App with what was written into it last time,
// piece by piece, without making the record's bytes: the comparison must say exactly what
// comparing the made bytes says.

#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/WrittenRecord.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Each test makes the record's bytes, edits the config, then asks whether the kept bytes still
// cover the record as it is now. The answer is found twice: by making the new bytes and testing
// them as a prefix of the kept ones, and by Covers. Both must equal the row's expected value, so a
// wrong row fails on the first comparison and a wrong Covers on the second.
class WrittenRecordTest : public QObject {
    Q_OBJECT

private slots:
    void tabletComparedAsMade_data();
    void tabletComparedAsMade();
    void remoteComparedAsMade_data();
    void remoteComparedAsMade();
};

using TabletEdit = std::function<void(TABLETAPPCONFIG&)>;
using RemoteEdit = std::function<void(REMOTEAPPCONFIG&)>;
// QFETCH and addColumn carry the values through QVariant, which takes such a type only once it is
// declared as a metatype.
Q_DECLARE_METATYPE(TabletEdit)
Q_DECLARE_METATYPE(RemoteEdit)
Q_DECLARE_METATYPE(WrittenRecord::Light)

void WrittenRecordTest::tabletComparedAsMade_data()
{
    QTest::addColumn<TabletEdit>("edit");                 // after the kept record was made
    QTest::addColumn<WrittenRecord::Light>("keptLight");  // the kept record's save
    QTest::addColumn<WrittenRecord::Light>("light");      // the save now
    QTest::addColumn<bool>("covered");

    using Light = WrittenRecord::Light;
    const TabletEdit none = [](TABLETAPPCONFIG&) {};
    QTest::newRow("nothing changed") << none << Light::Left << Light::Left << true;
    // Covered means that the new bytes are a prefix of the kept ones, not that both are equal. A
    // record made without the light is the beginning of one made with it, so this order is covered
    // and the opposite order in the next row is not.
    QTest::newRow("the light kept, a pen saved") << none << Light::Written << Light::Left << true;
    QTest::newRow("the light not kept, the keys saved") << none << Light::Left << Light::Written << false;
    QTest::newRow("pressure curve")
        << TabletEdit([](TABLETAPPCONFIG& c) { c.LargePen.Pen.px += 0.125f; }) << Light::Left << Light::Left << false;
    QTest::newRow("last express key's text")
        << TabletEdit([](TABLETAPPCONFIG& c) { SetRecordText(c.K[19].func.text, "ctrl+z"); })
        << Light::Left << Light::Left << false;
    // The test sets this text to "ab" first. "ab!" and, in the next row, "a" agree with it over
    // the shorter length, so a comparison that ignored the lengths would take them for unchanged.
    QTest::newRow("a key's text one character longer")
        << TabletEdit([](TABLETAPPCONFIG& c) { SetRecordText(c.ThinPen.PenBtn[0].func.text, "ab!"); })
        << Light::Left << Light::Left << false;
    QTest::newRow("a key's text one character shorter")
        << TabletEdit([](TABLETAPPCONFIG& c) { SetRecordText(c.ThinPen.PenBtn[0].func.text, "a"); })
        << Light::Left << Light::Left << false;
    // Only the twelfth and last character differs from "ctrl+shift+Z", so the whole text has to be
    // compared.
    QTest::newRow("a key's text of the same length, its end changed")
        << TabletEdit([](TABLETAPPCONFIG& c) { SetRecordText(c.LargePen.PenBtn[3].func.text, "ctrl+shift+Y"); })
        << Light::Left << Light::Left << false;
    QTest::newRow("the light, saved with it")
        << TabletEdit([](TABLETAPPCONFIG& c) { c.colorbright = int16_t(c.colorbright + 1); })
        << Light::Written << Light::Written << false;
    // The brightness did change, but this save would not write it, so the kept bytes still begin
    // with all that would be written.
    QTest::newRow("the light, saved without it")
        << TabletEdit([](TABLETAPPCONFIG& c) { c.colorbright = int16_t(c.colorbright + 1); })
        << Light::Written << Light::Left << true;
    QTest::newRow("the path")
        << TabletEdit([](TABLETAPPCONFIG& c) { SetRecordText(c.path, "C:\\Apps\\other.exe"); })
        << Light::Left << Light::Left << false;
}

void WrittenRecordTest::tabletComparedAsMade()
{
    QFETCH(TabletEdit, edit);
    QFETCH(WrittenRecord::Light, keptLight);
    QFETCH(WrittenRecord::Light, light);
    QFETCH(bool, covered);
    auto config = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*config);
    SetRecordText(config->path, "C:\\Apps\\studio.exe");
    SetRecordText(config->ThinPen.PenBtn[0].func.text, "ab");
    SetRecordText(config->LargePen.PenBtn[3].func.text, "ctrl+shift+Z");
    // Must be made before the edit: it stands for the last save.
    const QByteArray kept = WrittenRecord::Tablet(*config, keptLight);
    edit(*config);
    QCOMPARE(kept.startsWith(WrittenRecord::Tablet(*config, light)), covered);
    QCOMPARE(WrittenRecord::Covers(kept, *config, light), covered);
    // Against a kept record shorter than the record now: never covered.
    const qsizetype now = WrittenRecord::Tablet(*config, light).size();
    // The sizes are taken from the record after the edit, while kept was made before it. The min
    // keeps first() within the length of kept, as Qt requires.
    for (const qsizetype size : { qsizetype(0), qsizetype(1), now / 2, now - 1 })
        QCOMPARE(WrittenRecord::Covers(kept.first(std::min(size, kept.size())), *config, light), false);
}

void WrittenRecordTest::remoteComparedAsMade_data()
{
    QTest::addColumn<RemoteEdit>("edit");
    QTest::addColumn<bool>("covered");

    QTest::newRow("nothing changed") << RemoteEdit([](REMOTEAPPCONFIG&) {}) << true;
    // Flips whatever value the initialisation gave, so the row is a change in either case.
    QTest::newRow("a set turned off")
        << RemoteEdit([](REMOTEAPPCONFIG& c) { c.Set[4].enable = c.Set[4].enable ? 0 : 1; }) << false;
    QTest::newRow("the last ring's text")
        << RemoteEdit([](REMOTEAPPCONFIG& c) { SetRecordText(c.R[3].text, "alt+tab"); }) << false;
    QTest::newRow("a key's function")
        << RemoteEdit([](REMOTEAPPCONFIG& c) { c.Set[0].Key[7].Actid = int16_t(c.Set[0].Key[7].Actid + 1); })
        << false;
    QTest::newRow("a set's name of the same length, its end changed")
        << RemoteEdit([](REMOTEAPPCONFIG& c) { SetRecordText(c.Set[2].name, "Brushes B"); }) << false;
    QTest::newRow("the window id") << RemoteEdit([](REMOTEAPPCONFIG& c) { c.wid = int16_t(c.wid + 1); }) << false;
}

// A remote's record has no light argument, so a row needs only its edit and the answer.
void WrittenRecordTest::remoteComparedAsMade()
{
    QFETCH(RemoteEdit, edit);
    QFETCH(bool, covered);
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    SetRecordText(config->path, "C:\\Apps\\studio.exe");
    SetRecordText(config->Set[2].name, "Brushes A");
    const QByteArray kept = WrittenRecord::Remote(*config);
    edit(*config);
    QCOMPARE(kept.startsWith(WrittenRecord::Remote(*config)), covered);
    QCOMPARE(WrittenRecord::Covers(kept, *config), covered);
    // One byte less must be refused in each row, also where nothing changed.
    QCOMPARE(WrittenRecord::Covers(kept.first(kept.size() - 1), *config), false);
}

QTEST_GUILESS_MAIN(WrittenRecordTest)
#include "WrittenRecordTest.moc"
