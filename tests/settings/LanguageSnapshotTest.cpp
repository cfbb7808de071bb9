// The language texts' snapshot reads a language file as the ini format of QSettings reads it:
// every text of the section "language" with the value QSettings gives, none that QSettings
// reads as a list or as empty. Each case compares the snapshot with what a QSettings object on
// the same file holds: small files of the ini format's corners, the shipped language files, and
// a few thousand files made at random from the characters the format treats apart.

#include "settings/LanguageSnapshot.h"
#include "tests/support/TestLocations.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The texts QSettings reads from the section "language" of the file.
QHash<QString, QString> SettingsTexts(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("language"));
    QHash<QString, QString> texts;
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.typeId() != QMetaType::QStringList && !value.toString().isEmpty())
            texts.insert(key, value.toString());
    }
    return texts;
}

// Empty when the snapshot of the file holds what QSettings holds, else what differs.
QString Differences(const QString& path)
{
    const QHash<QString, QString> expected = SettingsTexts(path);
    const int count = LanguageSnapshot::Load(path);
    QString differences;
    if (count != expected.size())
        differences += QStringLiteral("%1 texts instead of %2; ").arg(count).arg(expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString value = LanguageSnapshot::Value(it.key());
        if (value != it.value())
            differences += QStringLiteral("%1: \"%2\" instead of \"%3\"; ").arg(it.key(), value, it.value());
    }
    return differences;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class LanguageSnapshotTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { LanguageSnapshot::Clear(); }
    void readsAsTheIniFormat_data();
    void readsAsTheIniFormat();
    void shippedFilesReadAsTheIniFormat();
    void randomFilesReadAsTheIniFormat();

private:
    QTemporaryDir m_Dir;
};

void LanguageSnapshotTest::readsAsTheIniFormat_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("texts");

    QTest::newRow("plain") << QByteArray("[language]\nCommon.ok=OK\nCommon.cancel = Cancel it \n") << 2;
    QTest::newRow("quoted, with a comma") << QByteArray("[language]\nA.b=\"Import Error,Please connect\"  \n") << 1;
    QTest::newRow("quoted spaces kept") << QByteArray("[language]\nA.b=\"  x  \"\nA.c=  \"y\"  z  \n") << 2;
    QTest::newRow("escapes") << QByteArray("[language]\nA.b=\\nAre you \\\"sure\\\"?\\t \nA.c=a\\\\b\\?\\'\n") << 2;
    QTest::newRow("spaces before an escape") << QByteArray("[language]\nA.b=a  \\n  \nA.c=a \\t\n") << 2;
    QTest::newRow("unquoted comma: a list") << QByteArray("[language]\nA.b=one, two\nA.c=three\n") << 1;
    QTest::newRow("empty and blank values") << QByteArray("[language]\nA.b=\nA.c=   \nA.d=\"\"\n") << 0;
    QTest::newRow("a key twice") << QByteArray("[language]\nA.b=first\nA.c=kept\nA.b=second\nA.c=\n") << 1;
    QTest::newRow("the section twice, others between")
        << QByteArray("A.a=root\n[General]\nA.g=general\n[language]\nA.b=one\n[other]\nA.b=other\n[language]\nA.c=two\n")
        << 2;
    QTest::newRow("CRLF, comments, blank lines")
        << QByteArray("; heading\r\n\r\n[language]\r\n  ; a comment\r\nA.b=one\r\n\r\nA.c=two\r\n") << 2;
    QTest::newRow("semicolon in a value") << QByteArray("[language]\nA.b=one; two\nA.c=\"x;y\"\n") << 2;
    QTest::newRow("equals in a value") << QByteArray("[language]\nA.b=a=b\n") << 1;
    QTest::newRow("UTF-8") << QByteArray("[language]\nA.b=Stra\xc3\x9f" "e \xe4\xb8\xad\xe6\x96\x87\n") << 1;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[language]\nA.b=one\n") << 1;
    QTest::newRow("typed value") << QByteArray("[language]\nA.b=@String(x)\nA.c=@@at\nA.d=\"@x\"\n") << 3;
    QTest::newRow("escaped key") << QByteArray("[language]\nA%20b=one\nA%25d=two\nA%2fc=three\nA\\b=four\n") << 4;
    QTest::newRow("short or odd escape in a key") << QByteArray("[language]\nA%2=one\nA%U0041=two\nA% 1=three\n") << 3;
    QTest::newRow("semicolons between quotes") << QByteArray("[language]\nA.b=\"x&#153; y\" z\nA.c=\"a\";b\n") << 2;
    QTest::newRow("sub-section") << QByteArray("[language/sub]\nA.b=one\n[language]\nA.c=two\n") << 1;
    QTest::newRow("hexadecimal and octal escapes") << QByteArray("[language]\nA.b=\\x41\\102c\n") << 1;
    QTest::newRow("unknown escape") << QByteArray("[language]\nA.b=a\\zb\n") << 1;
    QTest::newRow("line joined by a backslash") << QByteArray("[language]\nA.b=one \\\ntwo\nA.c=three\n") << 2;
    QTest::newRow("not UTF-8") << QByteArray("[language]\nA.b=a\xff\xfe" "b\n") << 1;
    QTest::newRow("line without equals") << QByteArray("[language]\nA.b=one\njunk\nA.c=two\n") << 2;
    QTest::newRow("no final line end") << QByteArray("[language]\nA.b=one") << 1;
    QTest::newRow("missing section") << QByteArray("[other]\nA.b=one\n") << 0;
}

void LanguageSnapshotTest::readsAsTheIniFormat()
{
    QFETCH(QByteArray, content);
    QFETCH(int, texts);

    const QString path = m_Dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".ini"));
    QVERIFY(Write(path, content));
    const QString differences = Differences(path);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(LanguageSnapshot::Load(path), texts);
}

void LanguageSnapshotTest::shippedFilesReadAsTheIniFormat()
{
    QStringList files{QString::fromStdString(stylora::test::SourcePath("resources/config/language/German.ini"))};
    const QString programDir = QString::fromStdString(stylora::test::ProgramDir());
    if (!programDir.isEmpty())
        files << programDir + QStringLiteral("/config/language/English.ini");
    for (const QString& file : files) {
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const QString differences = Differences(file);
        QVERIFY2(differences.isEmpty(), qPrintable(file + QStringLiteral(": ") + differences));
        QVERIFY(LanguageSnapshot::Load(file) > 0);
    }
}

// Lines made of the characters the ini format reads apart, in a plain key's or a section's
// place and in the value's.
void LanguageSnapshotTest::randomFilesReadAsTheIniFormat()
{
    // Most pieces plain, so that most files are read by the snapshot itself.
    static const QByteArray plain[] = {"a", "B", " ", "\t", "n", "x4", "7", "=", "@", "[", "]", "%", "/", ".",
                                       "\xc3\xa9", "\"", "\\n", "\\\\", "\\\""};
    static const QByteArray apart[] = {"\\", ",", ";", "\xff", "\r", "\\x", ";"};
    static const QByteArray keys[] = {"A.b", "A.c", " A.b ", "A.d", "A b", "A%41", "A%2", "A%2F", ""};
    static const QByteArray sections[] = {"[language]", "[other]", "[language/x]", "[General]", " [language] "};
    QRandomGenerator random(20261216);
    for (int round = 0; round < 3000; ++round) {
        // A file of its own each round: QSettings keeps what it read of a path while the file's
        // time and size stay the same.
        const QString path = m_Dir.filePath(QStringLiteral("random%1.ini").arg(round));
        QByteArray content = "[language]\n";
        const int lines = 1 + random.bounded(5);
        for (int line = 0; line < lines; ++line) {
            if (random.bounded(8) == 0) {
                content += sections[random.bounded(int(std::size(sections)))];
            } else {
                content += keys[random.bounded(int(std::size(keys)))];
                content += '=';
                const int length = random.bounded(7);
                for (int i = 0; i < length; ++i) {
                    content += random.bounded(12) == 0 ? apart[random.bounded(int(std::size(apart)))]
                                                       : plain[random.bounded(int(std::size(plain)))];
                }
            }
            content += random.bounded(6) == 0 ? "\r\n" : "\n";
        }
        QVERIFY(Write(path, content));
        const QString differences = Differences(path);
        QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(content.toPercentEncoding(" =[]")) +
                                                   QStringLiteral(": ") + differences));
    }
}

QTEST_GUILESS_MAIN(LanguageSnapshotTest)
#include "LanguageSnapshotTest.moc"
