#pragma once

// Helpers of the device-loading tests: a user folder in a temporary directory, devices,
// settings roots and record comparisons.

#include "SettingsTestUtil.h"

#include "settings/SettingsLanguage.h"
#include "tests/support/TestLocations.h"

#include <QHash>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace LoadTest {

inline const QString kShippedConfig = QString::fromStdString(stylora::test::SourcePath("resources/config/config.xml"));
inline const QString kShippedTemplate = QString::fromStdString(stylora::test::SourcePath("resources/config/Template.xml"));

inline const QString kPaint = QStringLiteral("C:\\Apps\\paint.exe");
inline const QString kSketch = QStringLiteral("D:\\Other\\sketch.exe");

inline QString LoadFixture(const QString& name)
{
    return SettingsTest::Fixture(QStringLiteral("load/") + name);
}

// A profile with a Tablet part (both pens, colour index color) and a Remote part (dial mode
// wid).
inline QByteArray Profile(int color, int wid)
{
    return QStringLiteral("<AppProfile><Tablet><CurrentSet><LargePen Tilt=\"1.5\"/>"
                          "<ThinPen Tilt=\"1.25\"/><color id=\"%1\" colorbright=\"1\"/>"
                          "</CurrentSet></Tablet><Remote><CurrentSet><R wid=\"%2\"/>"
                          "</CurrentSet></Remote></AppProfile>")
        .arg(color)
        .arg(wid)
        .toUtf8();
}

// config.xml, Template.xml and an empty apps folder in a temporary directory.
class UserFolder {
    QTemporaryDir m_dir;   // first: the paths below are made from it

public:
    explicit UserFolder(const QString& configSource,
                        const QString& templateSource = kShippedTemplate)
        : config(m_dir.path() + QStringLiteral("/config.xml"))
        , templateFile(m_dir.path() + QStringLiteral("/Template.xml"))
        , apps(m_dir.path() + QStringLiteral("/apps/"))
    {
        m_valid = m_dir.isValid() && QFile::copy(configSource, config)
            && QFile::copy(templateSource, templateFile) && QDir().mkpath(apps)
            && QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    }

    bool isValid() const { return m_valid; }
    bool WriteProfile(const QString& name, const QByteArray& bytes) const
    {
        return SettingsTest::WriteBytes(apps + name, bytes);
    }
    QByteArray ConfigBytes() const { return SettingsTest::ReadBytes(config); }
    QDomDocument ConfigDocument() const { return SettingsTest::ParseFile(config); }
    // The store on these files; it reads the profiles of the apps folder as it is made.
    std::unique_ptr<CXmlConfig> MakeStore() const
    {
        return std::make_unique<CXmlConfig>(config, templateFile, apps);
    }

    QString config;
    QString templateFile;
    QString apps;

private:
    bool m_valid = false;
};

inline SUBDEVICE Device(int type, const char* key)
{
    SUBDEVICE device{};
    device.Type = static_cast<quint8>(type);
    SetRecordText(device.Mac, key);
    for (int i = 0; i < 6; ++i)
        device.Address[i] = static_cast<quint8>(0x10 + i);
    return device;
}

// A settings root as a CTablet makes it: a tablet record for a pen device.
inline std::unique_ptr<DEVICEXMLDATA> NewRoot(bool withTablet = true)
{
    auto root = std::make_unique<DEVICEXMLDATA>();
    if (withTablet)
        SetTabletData(*root, std::make_unique<TABLETXMLDATA>());
    return root;
}

// Config's device elements by tag, in document order.
inline QStringList DeviceTags(const QDomDocument& document)
{
    QStringList tags;
    const QDomElement config = document.documentElement().firstChildElement();
    for (QDomElement e = config.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

inline QDomElement DeviceElement(const QDomDocument& document, const QString& tag)
{
    return document.documentElement().firstChildElement().firstChildElement(tag);
}

inline QStringList AppPaths(const QDomElement& appSet)
{
    QStringList paths;
    for (QDomElement app = appSet.firstChildElement(); !app.isNull();
         app = app.nextSiblingElement()) {
        paths << app.firstChildElement(QStringLiteral("path")).text();
    }
    return paths;
}

// Same tags, attributes, texts and children, attribute order aside.
inline bool SameTree(const QDomNode& a, const QDomNode& b)
{
    if (a.nodeType() != b.nodeType() || a.nodeName() != b.nodeName())
        return false;
    if (a.isText())
        return a.nodeValue() == b.nodeValue();
    const QDomNamedNodeMap aAttributes = a.attributes();
    const QDomNamedNodeMap bAttributes = b.attributes();
    if (aAttributes.count() != bAttributes.count())
        return false;
    for (int i = 0; i < aAttributes.count(); ++i) {
        const QDomNode attribute = aAttributes.item(i);
        if (b.toElement().attribute(attribute.nodeName(), QStringLiteral("\x01"))
            != attribute.nodeValue()) {
            return false;
        }
    }
    QDomNode x = a.firstChild();
    QDomNode y = b.firstChild();
    for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling()) {
        if (!SameTree(x, y))
            return false;
    }
    return x.isNull() && y.isNull();
}

template <class Record>
bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b),
                       sizeof(Record)) == 0;
}

// Whether two per-application sets hold the same stored values: config.xml keeps neither the
// key numbers (Motid) nor the Show flags of an App's keys, nor the chain.
inline bool SameStoredSet(const TABLETAPPCONFIG& a, const TABLETAPPCONFIG& b)
{
    auto x = std::make_unique<TABLETAPPCONFIG>();
    auto y = std::make_unique<TABLETAPPCONFIG>();
    std::memcpy(static_cast<void*>(x.get()), &a, sizeof a);
    std::memcpy(static_cast<void*>(y.get()), &b, sizeof b);
    for (int i = 0; i < 20; ++i) {
        x->K[i].Motid = y->K[i].Motid = 0;
        x->K[i].Show = y->K[i].Show = 0;
    }
    x->next = y->next = nullptr;
    return SameBytes(*x, *y);
}

// A whole copy of source apart from path and next.
template <class Config>
bool IsCopyOf(const Config& copy, const Config& source)
{
    auto x = std::make_unique<Config>();
    std::memcpy(static_cast<void*>(x.get()), &copy, sizeof copy);
    std::memcpy(x->path, source.path, sizeof x->path);
    x->next = source.next;
    return SameBytes(*x, source);
}

inline QString SaveFixture(const QString& name)
{
    return SettingsTest::Fixture(QStringLiteral("save/") + name);
}

// Whether two pen-tablet records hold the same settings, per-application sets included.
inline bool SameTabletRecords(const TABLETXMLDATA& a, const TABLETXMLDATA& b)
{
    if (!SameBytes<TabletXmlFields>(a, b) || a.ColorSetNotes != b.ColorSetNotes
        || a.appConfigs.size() != b.appConfigs.size()) {
        return false;
    }
    for (auto it = a.appConfigs.cbegin(); it != a.appConfigs.cend(); ++it) {
        const TABLETAPPCONFIG* other = b.appConfigs.value(it.key());
        if (!other || !SameStoredSet(*it.value(), *other))
            return false;
    }
    return true;
}

// Whole copies of a and b compare equal once their chain pointers are left aside.
template <class Config>
bool SameConfig(const Config& a, const Config& b)
{
    auto x = std::make_unique<Config>();
    auto y = std::make_unique<Config>();
    *x = a;
    *y = b;
    x->next = y->next = nullptr;
    return SameBytes(*x, *y);
}

// Whether two remote records hold the same settings, per-application configurations
// included.
inline bool SameRemoteRecords(const REMOTEXMLDATA& a, const REMOTEXMLDATA& b)
{
    if (!SameBytes<RemoteXmlFields>(a, b) || a.appConfigs.size() != b.appConfigs.size())
        return false;
    for (auto it = a.appConfigs.cbegin(); it != a.appConfigs.cend(); ++it) {
        const REMOTEAPPCONFIG* other = b.appConfigs.value(it.key());
        if (!other || !SameConfig(*it.value(), *other))
            return false;
    }
    return true;
}

// Whether two settings roots hold the same radial menu.
inline bool SameRadial(const DEVICEXMLDATA& a, const DEVICEXMLDATA& b)
{
    if (!SameBytes(a.RadialDefault, b.RadialDefault) || !SameConfig(a.RadialCurrent, b.RadialCurrent)
        || a.radialConfigs.keys() != b.radialConfigs.keys()) {
        return false;
    }
    for (auto it = a.radialConfigs.cbegin(); it != a.radialConfigs.cend(); ++it) {
        if (!SameConfig(*it.value(), *b.radialConfigs.value(it.key())))
            return false;
    }
    return true;
}

// Puts a comment before every element child of every element that has element children,
// and one after its last child: a comment at each position of the file.
inline void AddCommentsEverywhere(QDomDocument& document)
{
    QList<QDomElement> parents{ document.documentElement() };
    while (!parents.isEmpty()) {
        QDomElement parent = parents.takeLast();
        if (parent.firstChildElement().isNull())
            continue;
        for (QDomElement child = parent.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            parent.insertBefore(document.createComment(QStringLiteral(" before ")), child);
            parents.append(child);
        }
        parent.appendChild(document.createComment(QStringLiteral(" last ")));
    }
}

// The number of comment nodes of a document.
inline int CommentCount(const QDomNode& node)
{
    int count = node.isComment() ? 1 : 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        count += CommentCount(child);
    return count;
}

// Installs language texts for a scope.
class LanguageTexts {
public:
    explicit LanguageTexts(QHash<QString, QString> texts)
    {
        SettingsLanguage::SetLookup([texts](const QString& key) { return texts.value(key); });
    }
    ~LanguageTexts() { SettingsLanguage::SetLookup(nullptr); }
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;
};

// The pen tablet, the pen display and the remote, loaded by a store.
struct LoadedDevices {
    static SUBDEVICE Tablet() { return Device(16, "M0123456789ab"); }
    static SUBDEVICE Display() { return Device(DeviceType::Display24, "M0a0b0c0d0e0f"); }
    static SUBDEVICE Remote() { return Device(32, "M111111111111"); }

    bool Load(CXmlConfig& store)
    {
        return store.LoadDeviceConfig(tablet.get(), Tablet()) == 1
            && store.LoadDeviceConfig(display.get(), Display()) == 1
            && store.LoadDeviceConfig(remote.get(), Remote()) == 1;
    }

    std::unique_ptr<DEVICEXMLDATA> tablet = NewRoot();
    std::unique_ptr<DEVICEXMLDATA> display = NewRoot();
    std::unique_ptr<DEVICEXMLDATA> remote = NewRoot(false);
};

// A user folder whose config.xml has the store's three devices with the applications
// registered, written by the store.
inline bool PrepareDevices(const UserFolder& folder, const QStringList& applications)
{
    CGlobalData::g_Applist = applications;
    g_mapAppListNotes.clear();
    for (int i = 0; i < applications.size(); ++i) {
        g_mapAppListNotes.insert(applications[i],
                                 AppListNote{ QStringLiteral("Werkzeug \u00e9 %1").arg(i),
                                              QStringLiteral("notes"), false });
    }
    const auto store = folder.MakeStore();
    LoadedDevices devices;
    return store->SaveAppList() == 1 && store->SaveAppListNotes() == 1 && devices.Load(*store);
}

inline QStringList Applications(int count, const QString& stem)
{
    QStringList applications;
    for (int i = 0; i < count; ++i)
        applications << QStringLiteral("C:\\Apps\\%1%2.exe").arg(stem).arg(i);
    return applications;
}

} // namespace LoadTest
