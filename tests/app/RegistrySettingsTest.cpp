// The program's registry values through RegistrySettings: the driver key and the
// application's default settings are one store, the platform registry.

#include "app/startup/ProgramGlobals.h"
#include "app/startup/RegistrySettings.h"
#include "platform/Registry.h"
#include "tests/support/AppTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <memory>

using platform::RegHive;
using platform::Registry;
using platform::RegStatus;

namespace {

// Written out here without the hive, which Registry takes separately. The tests use it to look at
// the store directly, past the class under test.
const char* const kDriverKey = "Software\\Stylora\\Driver";

} // namespace

class RegistrySettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void driverKeyAndDefaultSettingsAreOneStore();
    void valuesReadAsOnWindows_data();
    void valuesReadAsOnWindows();
    void valuesWrittenAsOnWindows_data();
    void valuesWrittenAsOnWindows();
    void groupsAreSubkeys();
    void pathOutsideTheHivesReadsDefaultsAndWritesNothing_data();
    void pathOutsideTheHivesReadsDefaultsAndWritesNothing();

private:
    std::unique_ptr<AppTestEnvironment> m_Env;
};

void RegistrySettingsTest::initTestCase()
{
    m_Env = std::make_unique<AppTestEnvironment>();
    QVERIFY(m_Env->isValid());
    // A file written under a relative name would land in the current folder. Making that the home
    // folder puts it where the search for stray files looks.
    QVERIFY(QDir::setCurrent(m_Env->home()));
    // A RegistrySettings made without a path finds its key through these two names, so they have
    // to match the end of kDriverKey.
    QCoreApplication::setOrganizationName(QStringLiteral("Stylora"));
    QCoreApplication::setApplicationName(QStringLiteral("Driver"));
}

void RegistrySettingsTest::init()
{
    // Runs before each data row as well, so a value written by one row can't be read by the next.
    // The result is ignored because the key may not exist yet.
    Registry::deleteKey(RegHive::CurrentUser, "Software\\Stylora");
}

void RegistrySettingsTest::cleanupTestCase()
{
    // Ends the environment here, while the application object still exists, and not with the test
    // object.
    m_Env.reset();
}

void RegistrySettingsTest::driverKeyAndDefaultSettingsAreOneStore()
{
    // Both objects are open together, and each has to see what the other writes without a sync()
    // or a new object in between.
    RegistrySettings defaults;
    RegistrySettings driver(g_strDriverRegPath);
    QCOMPARE(defaults.status(), QSettings::NoError);
    QCOMPARE(driver.status(), QSettings::NoError);

    defaults.setValue(QStringLiteral("ShowChangeDriver"), 2);
    QCOMPARE(driver.value(QStringLiteral("ShowChangeDriver")).toInt(), 2);
    driver.setValue(QStringLiteral("notcheckupdate"), true);
    QVERIFY(defaults.value(QStringLiteral("notcheckupdate")).toBool());

    std::uint32_t number = 0;
    // A third look, past both objects: the number is a real DWORD under the driver key and not
    // something the two merely share in memory.
    QCOMPARE(Registry::readDword(RegHive::CurrentUser, kDriverKey, "ShowChangeDriver", number), RegStatus::Ok);
    QCOMPARE(number, 2u);

    // Nothing but the registry's own hive files was written: no file named after the
    // registry path, no settings file in the home folder.
    QStringList files;
    QDirIterator it(m_Env->home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_Env->home()).relativeFilePath(it.next());
    files.removeAll(QStringLiteral("registry/HKEY_CURRENT_USER.ini"));
    // Lock files may lie beside the hive file; they hold no settings and are left out of the
    // comparison.
    files.removeIf([](const QString& file) { return file.endsWith(QStringLiteral(".lock")); });
    QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
}

void RegistrySettingsTest::valuesReadAsOnWindows_data()
{
    // A row fills one of the first two columns. Empty text and -1 mean that this form isn't
    // written.
    QTest::addColumn<QString>("text");   // written as text when not empty
    QTest::addColumn<qint64>("dword");   // written as a DWORD when not negative
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("asBool");

    QTest::newRow("installed version") << "1.3.4" << qint64(-1) << QVariant(QStringLiteral("1.3.4")) << true;
    QTest::newRow("Mode Test") << "Test" << qint64(-1) << QVariant(QStringLiteral("Test")) << true;
    QTest::newRow("flag as text true") << "true" << qint64(-1) << QVariant(QStringLiteral("true")) << true;
    // The text stays text when read; it is QVariant that takes "0" and "false" as false and other
    // non-empty text, even "1.3.4", as true.
    QTest::newRow("flag as text 0") << "0" << qint64(-1) << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("flag as text false") << "false" << qint64(-1) << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("flag as DWORD 1") << "" << qint64(1) << QVariant(1) << true;
    QTest::newRow("flag as DWORD 0") << "" << qint64(0) << QVariant(0) << false;
    // A DWORD is read as a signed int, so 0xFFFFFFFF comes back as -1, which is still true as a
    // flag.
    QTest::newRow("largest DWORD") << "" << qint64(0xFFFFFFFF) << QVariant(-1) << true;
}

void RegistrySettingsTest::valuesReadAsOnWindows()
{
    QFETCH(QString, text);
    QFETCH(qint64, dword);
    QFETCH(QVariant, value);
    QFETCH(bool, asBool);

    if (!text.isEmpty())
        QCOMPARE(Registry::writeString(RegHive::CurrentUser, kDriverKey, "value", text.toStdString()), RegStatus::Ok);
    if (dword >= 0)
        QCOMPARE(Registry::writeDword(RegHive::CurrentUser, kDriverKey, "value", static_cast<std::uint32_t>(dword)),
                 RegStatus::Ok);

    const RegistrySettings settings(g_strDriverRegPath);
    // Written as "value" and found as "VALUE": names are matched without regard to case.
    QVERIFY(settings.contains(QStringLiteral("VALUE")));
    QCOMPARE(settings.value(QStringLiteral("value")), value);
    QCOMPARE(settings.value(QStringLiteral("value")).toBool(), asBool);
    QVERIFY(!settings.contains(QStringLiteral("missing")));
    QCOMPARE(settings.value(QStringLiteral("missing"), 7), QVariant(7));
}

void RegistrySettingsTest::valuesWrittenAsOnWindows_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");  // expected as text, or
    QTest::addColumn<qint64>("dword");  // expected as a DWORD when not negative

    QTest::newRow("int") << QVariant(2) << "" << qint64(2);
    // The counterpart of the largest DWORD when reading: -1 is stored as 0xFFFFFFFF and so
    // survives the round trip. The column is 64 bits wide so that this and 4000000000 stay
    // positive and can't be taken for the -1 that means text.
    QTest::newRow("negative int") << QVariant(-1) << "" << qint64(0xFFFFFFFF);
    QTest::newRow("unsigned") << QVariant(4000000000u) << "" << qint64(4000000000u);
    // A bool is stored as the word, not as a DWORD of 1 or 0. Reading has to accept both forms.
    QTest::newRow("bool true") << QVariant(true) << "true" << qint64(-1);
    QTest::newRow("bool false") << QVariant(false) << "false" << qint64(-1);
    // Letters beyond ASCII show that the text passes through as UTF-8 in both directions.
    QTest::newRow("text") << QVariant(QStringLiteral("Größe 1.3.4")) << "Größe 1.3.4" << qint64(-1);
    QTest::newRow("double") << QVariant(1.5) << "1.5" << qint64(-1);
}

void RegistrySettingsTest::valuesWrittenAsOnWindows()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(qint64, dword);

    RegistrySettings settings(g_strDriverRegPath);
    settings.setValue(QStringLiteral("value"), value);
    QCOMPARE(settings.status(), QSettings::NoError);
    if (dword >= 0) {
        std::uint32_t number = 0;
        QCOMPARE(Registry::readDword(RegHive::CurrentUser, kDriverKey, "value", number), RegStatus::Ok);
        // Widened before comparing, so 4000000000 is not turned into a negative number.
        QCOMPARE(qint64(number), dword);
    } else {
        std::string stored;
        QCOMPARE(Registry::readString(RegHive::CurrentUser, kDriverKey, "value", stored), RegStatus::Ok);
        QCOMPARE(QString::fromStdString(stored), text);
    }
}

void RegistrySettingsTest::groupsAreSubkeys()
{
    // Hive in small letters, forward slashes and a slash at the end: the path is still accepted.
    // The key path drops the hive, turns the slashes round and keeps the letters as given.
    RegistrySettings settings(QStringLiteral("hkey_current_user/SOFTWARE/Stylora/Driver/"));
    QCOMPARE(settings.keyPath(), QStringLiteral("SOFTWARE\\Stylora\\Driver"));
    settings.setValue(QStringLiteral("Update/Channel"), QStringLiteral("beta"));
    std::string stored;
    // The part before the last slash becomes a subkey, the rest the value's name. Reading under
    // "Software" what was written under "SOFTWARE" shows that key names ignore case too.
    QCOMPARE(Registry::readString(RegHive::CurrentUser, "Software\\Stylora\\Driver\\Update", "Channel", stored),
             RegStatus::Ok);
    QCOMPARE(stored, std::string("beta"));
    QCOMPARE(settings.value(QStringLiteral("Update/Channel")).toString(), QStringLiteral("beta"));

    settings.setValue(QStringLiteral("Update/Other"), 1);
    // Removing a value leaves its neighbour in the same subkey alone.
    settings.remove(QStringLiteral("Update/Channel"));
    QVERIFY(!settings.contains(QStringLiteral("Update/Channel")));
    QVERIFY(settings.contains(QStringLiteral("Update/Other")));
    settings.setValue(QStringLiteral("kept"), 1);
    // Given the name of a group, remove() takes the whole subkey with its values, but nothing of
    // the key above it.
    settings.remove(QStringLiteral("Update"));
    QVERIFY(!settings.contains(QStringLiteral("Update/Other")));
    QVERIFY(settings.contains(QStringLiteral("kept")));
}

void RegistrySettingsTest::pathOutsideTheHivesReadsDefaultsAndWritesNothing_data()
{
    QTest::addColumn<QString>("path");
    // None of these four names a key below a known hive: the first has another hive, the second
    // and the last have none, and the third has no key after it.
    QTest::newRow("another hive") << "HKEY_CLASSES_ROOT\\Software\\Stylora\\Driver";
    QTest::newRow("no hive") << "Software\\Stylora\\Driver";
    QTest::newRow("hive alone") << "HKEY_CURRENT_USER";
    QTest::newRow("empty") << "";
}

void RegistrySettingsTest::pathOutsideTheHivesReadsDefaultsAndWritesNothing()
{
    QFETCH(QString, path);
    // Puts a real value under the driver key. If a bad path were led there after all, the read
    // below would give 1 and not the default.
    QCOMPARE(Registry::writeDword(RegHive::CurrentUser, kDriverKey, "present", 1), RegStatus::Ok);
    RegistrySettings settings(path);
    QCOMPARE(settings.status(), QSettings::AccessError);
    settings.setValue(QStringLiteral("written"), 5);
    QCOMPARE(settings.value(QStringLiteral("present"), QStringLiteral("default")), QVariant(QStringLiteral("default")));
    QVERIFY(!settings.contains(QStringLiteral("written")));
    std::uint32_t number = 0;
    QCOMPARE(Registry::readDword(RegHive::CurrentUser, kDriverKey, "written", number), RegStatus::NoValue);
    // Looks one level up as well, in case the write went to the parent key. Both keys exist thanks
    // to the first write, so the answer is NoValue.
    QCOMPARE(Registry::readDword(RegHive::CurrentUser, "Software\\Stylora", "written", number), RegStatus::NoValue);
}

// Needs no window system: the test runs with a QCoreApplication, which this macro creates before
// the test object.
QTEST_GUILESS_MAIN(RegistrySettingsTest)
#include "RegistrySettingsTest.moc"
