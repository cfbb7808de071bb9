// The all-sets view on the offscreen platform: the forty choosers and the sets' tab buttons
// as a configuration gives them, the title, a chooser's change written into the working copy
// (the current set's flag, the default restored, a function too long for its field refused),
// and the caller's record untouched by a cancelled showing.

#include "tests/ui/AppTestUtil.h"

#include "records/RecordText.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteKeyAllSetsView.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace AppTest;

namespace {

using View = RemoteKeyAllSetsView;

// A key's assignment: menu id, function id, function string.
struct AllSetsKey {
    short id;
    short actionId;
    QString text;
};

// Fills the three fields the tests compare. The text goes through SetRecordText() because the
// record holds a field of fixed size and not a QString.
void setKey(KEYFUNDATA& key, const AllSetsKey& value)
{
    key.id = value.id;
    key.Actid = value.actionId;
    SetRecordText(key.text, value.text);
}

// Every set enabled; key k of set s runs function 101 + s (menu 1); set C is disabled.
std::unique_ptr<REMOTEAPPCONFIG> allSetsConfig(const QString& path = QString(), int curID = 0)
{
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    SetRecordText(config->path, path);
    // The value is passed on unchecked, so a test can also store a current set that does not
    // exist, such as 9.
    config->curID = int16_t(curID);
    for (int set = 0; set < RemoteSetCount; ++set) {
        // Index 2 is set C, the one whose tab button must turn out disabled.
        config->Set[set].enable = set == 2 ? 0 : 1;
        for (int key = 0; key < RemoteKeyCount; ++key)
            setKey(config->Set[set].Key[key], { 1, short(101 + set), QString() });
    }
    // Only set B gets a name; the others let the tests see the "Set A" kind of fallback.
    SetRecordText(config->Set[1].name, "Inking");
    // Must follow the loop, which would overwrite it. Index 3 is key number 4 of set A, and the
    // dollar sign in the name is the break character.
    setKey(config->Set[0].Key[3], { 2, 2, QStringLiteral("2|Br$ush|Ctrl+A|17:29+65:30") });
    return config;
}

// Every default carries its own set letter and key number, so a restore that picks the wrong entry
// shows in the text. Set index 1 with key index 4 gives the name "DefB5".
std::unique_ptr<std::array<REMOTESETDATA, RemoteSetCount>> allSetsDefaults()
{
    auto defaults = std::make_unique<std::array<REMOTESETDATA, RemoteSetCount>>();
    for (int set = 0; set < RemoteSetCount; ++set)
        for (int key = 0; key < RemoteKeyCount; ++key)
            setKey((*defaults)[size_t(set)].Key[key],
                   { 2, 2, QStringLiteral("2|Def%1%2|Ctrl+A|17:29+65:30").arg(QChar('A' + set)).arg(key + 1) });
    return defaults;
}

// Compares the whole record, including the bytes behind a string's final zero, so it is stricter
// than comparing field by field.
bool sameRemoteConfigBytes(const REMOTEAPPCONFIG& a, const REMOTEAPPCONFIG& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Most tests send a chooser's change signal themselves instead of going through its dialog, and
// then compare the view's working copy with the record passed to SetData().
class RemoteKeyAllSetsViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void choosersAndTabs();
    void title_data();
    void title();
    void changingAKey_data();
    void changingAKey();
    void restoringTheDefault();
    void functionTooLongIsRefused();
    void cancelledShowingLeavesTheCallerUntouched();
};

// Qt Test calls this once before the first test, so the style is in place for the views built
// below.
void RemoteKeyAllSetsViewTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

void RemoteKeyAllSetsViewTest::choosersAndTabs()
{
    auto config = allSetsConfig();
    auto defaults = allSetsDefaults();
    View view(nullptr);
    QCOMPARE(view.size(), QSize(1171, 654));
    // The defaults are passed as a pointer to the first set; the view has to know that
    // RemoteSetCount of them follow.
    view.SetData(config.get(), defaults->data());
    const View::Form& f = view.GetForm();
    for (int set = 0; set < RemoteSetCount; ++set) {
        // Sets count from 0 and keys from 1, both in Chooser() and in the object names. Key
        // numbers are therefore reduced by one to index the record.
        for (int key = 1; key <= RemoteKeyCount; ++key) {
            const NumberCombox* chooser = view.Chooser(set, key);
            QVERIFY(chooser);
            QCOMPARE(chooser->objectName(), QStringLiteral("AllSet%1%2").arg(QChar('A' + set)).arg(key));
            QCOMPARE(chooser->parentWidget(), f.AllSetWidget[size_t(set)]);
            // The position is relative to the set's own column. Key 3 sits at y = 120, and rows of
            // 60 with a height of 53 leave 7 pixels between choosers.
            QCOMPARE(chooser->geometry(), QRect(0, 60 * (key - 1), 181, 53));
            QCOMPARE(chooser->GetNumber(), key);
            QCOMPARE(chooser->GetMenuType(), NumberCombox::KeyPodMenuType);
            QVERIFY(!chooser->IsShowBreakCharacter());
            // A disabled set's choosers stay usable.
            QVERIFY(chooser->IsChooserEnabled());
            QVERIFY(chooser->isEnabled());
            const KEYFUNDATA& stored = config->Set[set].Key[key - 1];
            QCOMPARE(chooser->GetAction(), int(stored.Actid));
            QCOMPARE(chooser->GetFunctionText(), RecordText(stored.text));
        }
    }
    // Outside sets 0 to 4 and keys 1 to 8 the answer is a null pointer. Key 0 is checked too
    // because keys start at 1.
    QVERIFY(!view.Chooser(5, 1));
    QVERIFY(!view.Chooser(0, 9));
    QVERIFY(!view.Chooser(0, 0));
    // The keystroke's name with its break character shown as a blank.
    QCOMPARE(view.Chooser(0, 4)->GetForm().NCMBLabel1->GetFullText(), QStringLiteral("Br ush"));

    // Without a name the button falls back to the set's letter; set B shows its stored name.
    QCOMPARE(f.CustomTabButton[0]->text(), QStringLiteral("Set A"));
    QCOMPARE(f.CustomTabButton[1]->text(), QStringLiteral("Inking"));
    QCOMPARE(f.CustomTabButton[4]->objectName(), QStringLiteral("CustomTabButtonE"));
    QCOMPARE(f.CustomTabButton[4]->geometry(), QRect(910, 0, 181, 24));
    // A disabled set shows in its tab button alone, which is disabled and carries an icon. Enabled
    // sets have no icon.
    QVERIFY(!f.CustomTabButton[2]->isEnabled());
    QVERIFY(!f.CustomTabButton[2]->icon().isNull());
    QCOMPARE(f.CustomTabButton[2]->iconSize(), QSize(20, 20));
    QVERIFY(f.CustomTabButton[3]->isEnabled());
    QVERIFY(f.CustomTabButton[3]->icon().isNull());

    view.show();
    // The grab and the mapping below depend on the final geometry, so the window has to be up
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    SaveGrab(image, QStringLiteral("remote-all-sets"));
    // The lines between the columns.
    const QPoint line = f.AllSetWidgetLin[0]->mapTo(&view, QPoint(0, 200));
    QCOMPARE(image.pixelColor(line), QColor(207, 207, 207));
    // Three pixels to the right the background is white again, so the line is no broader than
    // that.
    QCOMPARE(image.pixelColor(line + QPoint(3, 0)), QColor(255, 255, 255));
    view.hide();

    // A second showing with set C enabled again gives its button back.
    config->Set[2].enable = 1;
    // The view works on its own copy, so the change to the record takes effect only through
    // another SetData().
    view.SetData(config.get(), defaults->data());
    QVERIFY(f.CustomTabButton[2]->isEnabled());
    // The icon size is reset along with the icon, so nothing remains of the earlier disabled look.
    QCOMPARE(f.CustomTabButton[2]->iconSize(), QSize(0, 0));

    // No configuration: the view keeps what it shows.
    view.SetData(nullptr, defaults->data());
    QCOMPARE(f.CustomTabButton[1]->text(), QStringLiteral("Inking"));
}

void RemoteKeyAllSetsViewTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("title");
    // An empty path stands for the set of all other programs. Qt Test turns these plain literals
    // into QString because the column has that type.
    QTest::newRow("other") << QString() << QByteArray() << "OTHER-ALL SETS";
    // The folder and the extension are dropped and the rest is put in capitals.
    QTest::newRow("program") << "C:\\Apps\\Krita.exe" << QByteArray() << "KRITA-ALL SETS";
    // Only the part after the last dot is taken off, so the dot inside the name stays.
    QTest::newRow("dots in the name") << "C:\\Tools\\Paint.Pro.exe" << QByteArray() << "PAINT.PRO-ALL SETS";
    QTest::newRow("no extension") << "/usr/bin/krita" << QByteArray() << "KRITA-ALL SETS";
    // The language's text replaces the part after the hyphen; the program's name is not
    // translated.
    QTest::newRow("language") << "C:\\Apps\\Krita.exe" << QByteArray("RemoteWidget.AllSet=ALLE SÄTZE\n")
                              << "KRITA-ALLE SÄTZE";
}

void RemoteKeyAllSetsViewTest::title()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, language);
    // Has to exist, with its text loaded, before SetData() builds the title. Rows without a
    // language text leave it empty and get the built-in wording.
    LanguageFolder folder;
    if (!language.isEmpty())
        folder.Load(language);
    auto config = allSetsConfig(path);
    View view(nullptr);
    // The defaults may be null; the view can still be filled.
    view.SetData(config.get(), nullptr);
    QTEST(view.GetForm().RemoteAllSetTitleLabel->text(), "title");
}

// The changed flag follows the current set and not just any edit: writing set D while A is current
// leaves it false. No row uses key 4 of set A, whose function is not 101 as the test expects.
void RemoteKeyAllSetsViewTest::changingAKey_data()
{
    QTest::addColumn<int>("curID");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("changed");
    QTest::newRow("set D while A is current") << 0 << 3 << 3 << false;
    QTest::newRow("set A while A is current") << 0 << 0 << 8 << true;
    QTest::newRow("set E while E is current") << 4 << 4 << 1 << true;
    // A current set from a file outside the sets counts as set A.
    QTest::newRow("set A, current set 9") << 9 << 0 << 2 << true;
    QTest::newRow("set B, current set 9") << 9 << 1 << 2 << false;
}

void RemoteKeyAllSetsViewTest::changingAKey()
{
    QFETCH(int, curID);
    QFETCH(int, set);
    QFETCH(int, key);
    auto config = allSetsConfig(QString(), curID);
    View view(nullptr);
    // The defaults are a temporary that is gone after this statement, so SetData() has to copy
    // them.
    view.SetData(config.get(), allSetsDefaults()->data());
    QVERIFY(!view.IsCurrentSetChanged());
    const QString keystroke = QStringLiteral("2|Pan|Space|32:57");
    // The arguments are the key number, the menu id, the function id and the function string, as a
    // chooser reports them.
    emit view.Chooser(set, key)->NumberComboxChange(key, 2, 2, keystroke);
    QTEST(view.IsCurrentSetChanged(), "changed");
    const KEYFUNDATA& written = view.GetRemoteAppConfig()->Set[set].Key[key - 1];
    QCOMPARE(written.id, int16_t(2));
    QCOMPARE(written.Actid, int16_t(2));
    QCOMPARE(RecordText(written.text), keystroke);
    // The edit went into the view's copy; the caller's record keeps the function that
    // allSetsConfig() gave it.
    QCOMPARE(config->Set[set].Key[key - 1].Actid, int16_t(101 + set));

    // A key number that is not a key changes nothing.
    const auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = *view.GetRemoteAppConfig();
    // 0 and 9 lie just outside the keys 1 to 8. Used unchecked as an index minus one, they would
    // reach outside the key array.
    emit view.Chooser(set, key)->NumberComboxChange(0, 2, 2, keystroke);
    emit view.Chooser(set, key)->NumberComboxChange(9, 2, 2, keystroke);
    QVERIFY(sameRemoteConfigBytes(*before, *view.GetRemoteAppConfig()));

    // The next showing starts unchanged.
    view.SetData(config.get(), nullptr);
    QVERIFY(!view.IsCurrentSetChanged());
}

void RemoteKeyAllSetsViewTest::restoringTheDefault()
{
    auto config = allSetsConfig();
    auto defaults = allSetsDefaults();
    View view(nullptr);
    view.SetData(config.get(), defaults->data());
    // The defaults are the view's own copy.
    defaults.reset();
    NumberCombox* chooser = view.Chooser(1, 5);
    // The action number is a request and not a function to store: the view looks up the default
    // for set B, key 5, and writes that instead. The empty string is ignored.
    emit chooser->NumberComboxChange(5, 10, View::kRestoreDefaultAction, QString());
    const KEYFUNDATA& written = view.GetRemoteAppConfig()->Set[1].Key[4];
    QCOMPARE(written.id, int16_t(2));
    QCOMPARE(written.Actid, int16_t(2));
    QCOMPARE(RecordText(written.text), QStringLiteral("2|DefB5|Ctrl+A|17:29+65:30"));
    // The chooser must follow as well, or it would go on showing the function that was replaced.
    QCOMPARE(chooser->GetAction(), 2);
    QCOMPARE(chooser->GetFunctionText(), QStringLiteral("2|DefB5|Ctrl+A|17:29+65:30"));
    QCOMPARE(chooser->GetForm().NCMBLabel1->GetFullText(), QStringLiteral("DefB5"));
    // Set B is not the current set, so even a restore that wrote something leaves the flag alone.
    QVERIFY(!view.IsCurrentSetChanged());
}

void RemoteKeyAllSetsViewTest::functionTooLongIsRefused()
{
    auto config = allSetsConfig();
    View view(nullptr);
    view.SetData(config.get(), nullptr);
    NumberCombox* chooser = view.Chooser(0, 4);
    // A name of two-byte characters that makes the string as long as the field, which leaves
    // no room for its final zero.
    const QString prefix = QStringLiteral("2|x");
    const QString suffix = QStringLiteral("|Ctrl+A|17:29+65:30");
    // Prefix and suffix are plain ASCII, so their length in characters is also their length in
    // bytes. The name takes the 22 bytes' remainder of the field.
    const int nameBytes = FunctionTextSize - int(prefix.size() + suffix.size());
    // Each U+00E9 takes two bytes in UTF-8, so an odd remainder could not be filled exactly.
    QCOMPARE(nameBytes % 2, 0);
    const QString tooLong = prefix + QString(nameBytes / 2, QChar(0x00E9)) + suffix;
    QCOMPARE(tooLong.toUtf8().size(), FunctionTextSize);
    LogCapture log;
    // Without this the check of the chooser's text would pass even if the view never put the old
    // function back.
    chooser->SetAction(2, tooLong);   // what the chooser shows after its dialog
    emit chooser->NumberComboxChange(4, 2, 2, tooLong);
    // Refusing has to leave exactly one warning; the log is captured from just before the change.
    QCOMPARE(log.warnings().filter("more than its field holds").size(), 1);
    QVERIFY(sameRemoteConfigBytes(*config, *view.GetRemoteAppConfig()));
    QCOMPARE(chooser->GetFunctionText(), QStringLiteral("2|Br$ush|Ctrl+A|17:29+65:30"));
    QVERIFY(!view.IsCurrentSetChanged());

    // One byte shorter fits whole.
    const QString fits = QStringLiteral("2|") + QString(nameBytes / 2, QChar(0x00E9)) + suffix;
    emit chooser->NumberComboxChange(4, 2, 2, fits);
    QCOMPARE(RecordText(view.GetRemoteAppConfig()->Set[0].Key[3].text), fits);
    QVERIFY(view.IsCurrentSetChanged());
}

void RemoteKeyAllSetsViewTest::cancelledShowingLeavesTheCallerUntouched()
{
    auto config = allSetsConfig();
    const auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = *config;
    View view(nullptr);
    view.SetData(config.get(), allSetsDefaults()->data());
    // The steps run while the view is open as a modal dialog, so they have to end by closing it.
    const int result = RunModal(view, [&view] {
        emit view.Chooser(0, 1)->NumberComboxChange(1, 2, 2, QStringLiteral("2|Pan|Space|32:57"));
        // One edit writes a new function and the other a default, so both ways of writing are
        // covered by the cancel.
        emit view.Chooser(4, 8)->NumberComboxChange(8, 10, View::kRestoreDefaultAction, QString());
        view.GetForm().RemoteAllSetCancelBtn->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(sameRemoteConfigBytes(*config, *before));

    // The next showing starts from the caller's configuration again.
    view.SetData(config.get(), nullptr);
    // The cancelled edits were still in the working copy; SetData() has to overwrite all of it,
    // down to the last byte.
    QVERIFY(sameRemoteConfigBytes(*config, *view.GetRemoteAppConfig()));
    QCOMPARE(view.Chooser(0, 1)->GetAction(), 101);
    QVERIFY(!view.IsCurrentSetChanged());

    // OK accepts; the owner copies the working copy back.
    const int accepted = RunModal(view, [&view] {
        // Set C is disabled, yet its keys can still be edited and the edit is kept.
        emit view.Chooser(2, 2)->NumberComboxChange(2, 2, 2, QStringLiteral("2|Pan|Space|32:57"));
        // The button named Close is the one that accepts.
        view.GetForm().RemoteAllSetCloseBtn->click();
    });
    QCOMPARE(accepted, int(QDialog::Accepted));
    QCOMPARE(RecordText(view.GetRemoteAppConfig()->Set[2].Key[1].text), QStringLiteral("2|Pan|Space|32:57"));

    // The page going away closes a running view.
    const int closed = RunModal(view, [&view] { emit view.DeleteWidget(); });
    QCOMPARE(closed, int(QDialog::Rejected));
}

// Hands out the test through its base class; QObject's virtual destructor makes deleting it that
// way correct.
std::unique_ptr<QObject> NewRemoteKeyAllSetsViewTest()
{
    return std::make_unique<RemoteKeyAllSetsViewTest>();
}

#include "RemoteKeyAllSetsViewTest.moc"
