// The savers the device loader calls after it made per-application records: App elements of
// a pen tablet brought in line by path, a remote's App elements matched by position, and the
// cases in which nothing is written.

#include "LoadTestUtil.h"

#include "settings/XmlMarkupTokens.h"

#include <QHashSeed>
#include <QScopeGuard>
#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

QDomElement AppSetOf(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, tag).firstChildElement().firstChildElement(
        QStringLiteral("AppSet"));
}

// The attributes of every element with two or more, as the file holds them: "tag: a b c".
QStringList AttributeOrders(const QByteArray& file)
{
    const QString text = QString::fromUtf8(file);
    XmlMarkupTokens tokens(text);
    QStringList orders;
    for (;;) {
        const XmlMarkupTokens::Token token = tokens.next();
        if (token == XmlMarkupTokens::Token::EndOfDocument)
            return orders;
        if (token == XmlMarkupTokens::Token::Unhandled)
            return { QStringLiteral("not read to its end") };
        if (token != XmlMarkupTokens::Token::StartElement || tokens.attributes().size() < 2)
            continue;
        QStringList names;
        for (const XmlMarkupTokens::Attribute& attribute : tokens.attributes())
            names << attribute.name.toString();
        orders << tokens.name().toString() + QStringLiteral(": ") + names.join(u' ');
    }
}

// order ("tag: a c") holds its names in the order of one of the template's elements of that
// tag ("tag: a b c").
bool InTemplateOrder(const QString& order, const QStringList& templateOrders)
{
    const QString tag = order.section(QStringLiteral(": "), 0, 0);
    const QStringList names = order.section(QStringLiteral(": "), 1).split(u' ');
    for (const QString& model : templateOrders) {
        if (model.section(QStringLiteral(": "), 0, 0) != tag)
            continue;
        QStringList kept = model.section(QStringLiteral(": "), 1).split(u' ');
        kept.removeIf([&names](const QString& name) { return !names.contains(name); });
        if (kept == names)
            return true;
    }
    return false;
}

} // namespace

class TestSaveDevice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingTemplateAppWritesNothing();
    void remoteAppsMatchedByPath();
    void remoteAppCount_data();
    void remoteAppCount();
    void deviceWithoutElement();
    void freshFoldersWrittenAlike();
};

void TestSaveDevice::init()
{
    CGlobalData::g_Applist = { kPaint, kSketch };
}

void TestSaveDevice::cleanup()
{
    CGlobalData::g_Applist.clear();
}

// An application without App element while the template has no App to copy: the whole save
// is dropped, the current set's changes included.
void TestSaveDevice::missingTemplateAppWritesNothing()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto root = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QVERIFY(QFile::remove(folder.templateFile));
    QVERIFY(QFile::copy(LoadFixture(QStringLiteral("template_without_radial.xml")),
                        folder.templateFile));

    const QString added = QStringLiteral("C:\\Apps\\new.exe");
    auto config = std::make_unique<TABLETAPPCONFIG>();
    SetRecordText(config->path, added);
    AddAppConfig(*root->TabletData, std::move(config));
    root->TabletData->CurrentConfig.color = 6;
    const QByteArray before = folder.ConfigBytes();
    const auto store = folder.MakeStore();
    QVERIFY(!store->SaveTabletKeyConfig(*root, 16));
    QVERIFY(!store->SaveLargePenConfig(*root, 16));
    // The bundle reports success whatever its parts gave.
    QVERIFY(store->SaveTabletConfig(*root, 16));
    QCOMPARE(folder.ConfigBytes(), before);

    // With the template back, the App is added and the current set written.
    QVERIFY(QFile::remove(folder.templateFile));
    QVERIFY(QFile::copy(kShippedTemplate, folder.templateFile));
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    const QDomDocument document = folder.ConfigDocument();
    QVERIFY(AppPaths(AppSetOf(document, QStringLiteral("M111111111111"))).contains(added));
    QCOMPARE(DeviceElement(document, QStringLiteral("M111111111111"))
                 .firstChildElement()
                 .firstChildElement(QStringLiteral("CurrentSet"))
                 .firstChildElement(QStringLiteral("color"))
                 .attribute(QStringLiteral("id")),
             QStringLiteral("6"));
}

// A remote's App elements follow its configurations by path: those of no configuration go,
// the rest are rewritten whole.
void TestSaveDevice::remoteAppsMatchedByPath()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    CGlobalData::g_Applist << QStringLiteral("E:\\third.exe");
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M0123456789ab")), 1);
    QCOMPARE(AppSetOf(folder.ConfigDocument(), QStringLiteral("M0123456789ab"))
                 .childNodes()
                 .count(),
             3);

    REMOTEXMLDATA& remote = *root->RemoteList.first();
    TakeAppConfig(remote, kSketch);
    TakeAppConfig(remote, QStringLiteral("E:\\third.exe"));
    FindAppConfig(remote, kPaint)->id = 9;
    SetRecordText(FindAppConfig(remote, kPaint)->Set[1].name, "Paint keys");
    QVERIFY(store->SaveRemoteConfig(remote));

    const QDomDocument saved = folder.ConfigDocument();
    const QDomElement appSet = AppSetOf(saved, QStringLiteral("M0123456789ab"));
    QCOMPARE(AppPaths(appSet), QStringList{ kPaint });
    const QDomElement app = appSet.firstChildElement();
    QCOMPARE(app.attribute(QStringLiteral("id")), QStringLiteral("9"));
    bool named = false;
    for (QDomElement set = app.firstChildElement(QStringLiteral("K")).firstChildElement();
         !set.isNull(); set = set.nextSiblingElement()) {
        named |= set.attribute(QStringLiteral("name")) == QLatin1String("Paint keys");
    }
    QVERIFY(named);
}

void TestSaveDevice::remoteAppCount_data()
{
    QTest::addColumn<bool>("emptyAppSet");
    QTest::addColumn<QStringList>("registered");
    QTest::newRow("no configuration removes every App") << false << QStringList{};
    QTest::newRow("empty AppSet, three configurations: the template App and two copies")
        << true << QStringList{ kPaint, kSketch, QStringLiteral("E:\\third.exe") };
    QTest::newRow("empty AppSet, no configuration") << true << QStringList{};
}

// The App elements follow the number of configurations: surplus ones go, missing ones are
// copies of the first or, in an empty AppSet, of the template's; each is filled.
void TestSaveDevice::remoteAppCount()
{
    QFETCH(bool, emptyAppSet);
    QFETCH(QStringList, registered);

    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M0123456789ab")), 1);
    QCOMPARE(AppSetOf(folder.ConfigDocument(), QStringLiteral("M0123456789ab"))
                 .childNodes()
                 .count(),
             2);
    if (emptyAppSet) {
        QDomDocument document = folder.ConfigDocument();
        QDomElement appSet = AppSetOf(document, QStringLiteral("M0123456789ab"));
        while (appSet.hasChildNodes())
            appSet.removeChild(appSet.firstChild());
        QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    }
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    ReleaseAppConfigs(remote);
    for (int i = 0; i < registered.size(); ++i) {
        auto config = std::make_unique<REMOTEAPPCONFIG>();
        *config = remote.CurrentConfig;
        SetRecordText(config->path, registered.at(i));
        config->id = static_cast<int16_t>(20 + i);
        AddAppConfig(remote, std::move(config));
    }

    QVERIFY(store->SaveRemoteConfig(remote));
    const QDomElement appSet =
        AppSetOf(folder.ConfigDocument(), QStringLiteral("M0123456789ab"));
    QStringList paths = AppPaths(appSet);
    std::sort(paths.begin(), paths.end());
    std::sort(registered.begin(), registered.end());
    QCOMPARE(paths, registered);
    for (QDomElement app = appSet.firstChildElement(); !app.isNull();
         app = app.nextSiblingElement()) {
        const QString path = app.firstChildElement(QStringLiteral("path")).text();
        QCOMPARE(app.attribute(QStringLiteral("id")).toShort(), FindAppConfig(remote, path)->id);
        QCOMPARE(app.firstChildElement(QStringLiteral("K"))
                     .firstChildElement(QStringLiteral("Set"))
                     .childNodes()
                     .count(),
                 20);
    }
}

// No element carries the device key: the pen savers report success, the remote saver and the
// preference saver failure; all leave the document's content as it was.
void TestSaveDevice::deviceWithoutElement()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    SetRecordText(root->TabletData->key, "M999999999999");
    auto remote = std::make_unique<REMOTEXMLDATA>();
    SetRecordText(remote->key, "M999999999999");
    const QDomDocument before = folder.ConfigDocument();

    QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    QVERIFY(store->SaveThinPenConfig(*root, 16));
    QVERIFY(!store->SavePreferenceConfig(*root, 16));
    QVERIFY(!store->SaveRemoteConfig(*remote));
    QVERIFY(SameTree(folder.ConfigDocument().documentElement(), before.documentElement()));
}

// Two fresh user folders given the same devices and settings are written byte for byte alike,
// whatever the process's hash seed (the order of the attributes in Qt's DOM): every element
// made from the template holds its attributes in the template's order, and every float is
// the shortest text that reads back the same.
void TestSaveDevice::freshFoldersWrittenAlike()
{
    const auto resetSeed = qScopeGuard([] { QHashSeed::resetRandomGlobalSeed(); });
    QByteArray written[2];
    for (int run = 0; run < 2; ++run) {
        if (run == 0)
            QHashSeed::setDeterministicGlobalSeed();
        else
            QHashSeed::resetRandomGlobalSeed();
        UserFolder folder(kShippedConfig);
        QVERIFY(folder.isValid());
        const auto store = folder.MakeStore();
        const auto tablet = NewRoot();
        const auto display = NewRoot();
        const auto remote = NewRoot(false);
        QCOMPARE(store->LoadDeviceConfig(tablet.get(), Device(16, "M111111111111")), 1);
        QCOMPARE(store->LoadDeviceConfig(display.get(), Device(DeviceType::Display24, "M333333333333")), 1);
        QCOMPARE(store->LoadDeviceConfig(remote.get(), Device(32, "M222222222222")), 1);
        PENXMLDATA& pen = tablet->TabletData->CurrentConfig.LargePen;
        pen.Pen.p0 = 0.05f;
        pen.Pen.px = 2.0f / 3.0f;
        pen.Tilt = 1.1f;
        QVERIFY(store->SaveAllConfig(*tablet, 16));
        QVERIFY(store->SaveAllConfig(*display, DeviceType::Display24));
        QVERIFY(store->SaveRemoteConfig(*remote->RemoteList.first()));
        QVERIFY(store->SaveRadialConfig(*tablet));
        written[run] = folder.ConfigBytes();
    }
    QCOMPARE(written[1], written[0]);

    const QStringList templateOrders = AttributeOrders(ReadBytes(kShippedTemplate));
    const QStringList orders = AttributeOrders(written[0]);
    QVERIFY(orders.size() > 100);
    for (const QString& order : orders)
        QVERIFY2(InTemplateOrder(order, templateOrders), qPrintable(order));
    QVERIFY(written[0].contains("<Pen p0=\"0.05\" px=\"0.6666667\" "));
    QVERIFY(written[0].contains("<LargePen Tilt=\"1.1\">"));
}

QTEST_GUILESS_MAIN(TestSaveDevice)

#include "SaveDeviceTest.moc"
