// The savers the device loader calls after it made per-application records: App elements of
// a pen tablet brought in line by path, a remote's App elements matched by position, and the
// cases in which nothing is written.

#include "LoadTestUtil.h"

#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

QDomElement AppSetOf(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, tag).firstChildElement().firstChildElement(
        QStringLiteral("AppSet"));
}

} // namespace

class TestSaveDevice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingTemplateAppWritesNothing();
    void remoteAppsMatchedByPosition();
    void deviceWithoutElement();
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

// A remote's App elements follow its configurations by position: surplus ones go from the
// end, the rest are rewritten whole, paths included.
void TestSaveDevice::remoteAppsMatchedByPosition()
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

// No element carries the device key: the pen savers report success, the remote saver
// failure; both leave the document's content as it was.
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
    QVERIFY(!store->SaveRemoteConfig(*remote));
    QVERIFY(SameTree(folder.ConfigDocument().documentElement(), before.documentElement()));
}

QTEST_GUILESS_MAIN(TestSaveDevice)

#include "SaveDeviceTest.moc"
