#pragma once

// The setup guide's own reader and writer of the main program's settings files, older and
// narrower than the main program's store: it makes sure a device has its element in
// config.xml, reads the few values the wizard shows, and writes back what the wizard changed,
// each remote's name, orientation and id, a pen tablet's last screen mapping in dialogpos.ini
// and the applications found on the computer.
//
// Every operation opens, parses, patches and saves its file by itself; no document is kept
// between calls. Every write goes through a temporary file renamed over the target, indented
// by 2 and in the document's own encoding, with every element's attributes in the order the
// file had them (AttributeOrder) and its comments kept: a failed write returns false and
// leaves the previous file whole. A file that cannot be read or parsed is never overwritten.
// The operations take no lock: they run on the guide's GUI thread.

#include "guide/GuideRecords.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QString>

#include <cstdint>
#include <memory>

namespace guide {

class CXmlConfig {
public:
    // The files in userFolder: "/config.xml", "/Template.xml" and "/dialogpos.ini".
    explicit CXmlConfig(const QString& userFolder);

    const QString& ConfigFile() const { return m_strConfigFile; }
    const QString& TemplateFile() const { return m_strTemplateFile; }
    // The Template.xml section chosen by the last load (empty when none applies).
    const QString& TemplateName() const { return m_strTemplateName; }

    // The name of an unnamed remote: the guide's language text "Setting.item4"; "My Key Pod"
    // while it is empty.
    void SetDefaultRemoteName(const QString& name) { m_strDefaultRemoteName = name; }
    // The number of screens the wizard offers (0: no last screen mapping is written).
    void SetScreenCount(int count) { m_nScreenCount = count; }

    // Deep-copies the last child named childName of the Template.xml section sectionName into
    // node, imported into document. False when Template.xml cannot be read or holds no such
    // child.
    bool GetTemplateNode(const QString& sectionName, const QString& childName,
                         QDomDocument& document, QDomNode& node);

    // Makes sure the device has its element in config.xml (copied from Template.xml when
    // missing) and, the first time for this container, that the Radial element exists; reads
    // a pen tablet's values into the container's tablet record or appends a new remote record.
    // config.xml is written only when it changed. False for a type the guide reads nothing of
    // (a pen display included, even when its element was added), a pen tablet without a
    // record, or any failure; a failed load appends no remote record and does not mark the
    // tablet record loaded.
    bool LoadDeviceConfig(DEVICEXMLDATA* container, const SUBDEVICE& device);

    // Adds the applications of g_Applist to the AppList of config.xml: the paths already
    // there stay in their order, a scanned path not there (compared without regard to case)
    // is appended, and the list stops growing at kMaxAppListPaths. Nothing is written when
    // nothing was added.
    bool SaveAppList();
    static constexpr int kMaxAppListPaths = 29;

    // Writes what the wizard changed: a loaded pen tablet's preferences and last screen
    // mapping, then each remote. A pen display's record is never written (it holds no loaded
    // values). False at the first failure, and when there is nothing to write.
    bool SaveAllConfig(DEVICEXMLDATA* container);
    // The tablet record's screen mapping, tablet area, orientation and the four preference
    // values into its device element. True without a write when config.xml holds no element
    // of the device.
    bool SavePreferenceConfig(DEVICEXMLDATA* container);
    // The tablet record's screen area and mapped screen into dialogpos.ini, under the group of
    // its device key, for the number of screens (keys "<n>DeskScreenX" ... "N"); every other
    // line of the file stays as it is (IniFileLines). The file is made as "[<key>]" when
    // missing. A record without a screen area (no width or height) writes no keys. False when
    // a write fails.
    bool SaveLastScreenMapping(DEVICEXMLDATA* container);
    // The remote's name, rotation and id into its Remote section. True without a write when
    // config.xml holds no element of the remote.
    bool SaveRemoteConfig(const REMOTEXMLDATA* remote);

    static void SetElementNumber(QDomDocument& document, QDomElement& element, std::int16_t value);
    static void SetElementString(QDomDocument& document, QDomElement& element, const QString& text);

private:
    // The n-th (0-based) child element of parent, or a null element.
    static QDomElement ChildAt(const QDomElement& parent, int n);
    // The text of a NUL-terminated UTF-8 field of size bytes (no terminator needed at the end).
    static QString FieldText(const char* field, std::size_t size);

    // config.xml read and parsed, with the bytes read; false (logged) when it cannot be.
    bool ReadConfig(QDomDocument& document, QByteArray& bytes) const;
    // document written over config.xml, its elements' attributes in the order they have in
    // bytesRead (AttributeOrder).
    bool WriteConfig(const QDomDocument& document, const QByteArray& bytesRead) const;
    void ReadTablet(const QDomElement& section, TABLETXMLDATA& tablet) const;
    std::unique_ptr<REMOTEXMLDATA> ReadRemote(const QDomElement& section, const SUBDEVICE& device,
                                              int remotesBefore) const;
    // Adds the Radial element from Template.xml when RadialConfig has none; false when the
    // template cannot give it. changed: set when it was added.
    bool CheckRadial(QDomDocument& document, const QDomElement& config, bool& changed);

    QString m_strConfigFile;
    QString m_strTemplateFile;
    QString m_strDialogPosFile;
    QString m_strTemplateName;
    QString m_strDefaultRemoteName;
    int m_nScreenCount = 0;
};

} // namespace guide
