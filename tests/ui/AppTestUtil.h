#pragma once

// Helpers of the application shell's tests: a language file for a scope, a recorder of the
// addresses handed to the desktop, a recorder of log lines, modal runs answered from a timer,
// the application style sheet, a counter of a widget's paints and grabs to look at.

#include "ui/language/LanguageText.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsLanguage.h"
#include "tests/support/LogCapture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace AppTest {

// A language folder in a temporary directory; Write puts raw ini text into "<name>.ini".
// While it lives, the lookups read what Load loaded; afterwards no texts are loaded.
class LanguageFolder {
public:
    LanguageFolder() { QVERIFY(m_Dir.isValid()); }
    ~LanguageFolder()
    {
        LanguageSnapshot::Clear();
        SettingsLanguage::SetLookup(nullptr);
    }
    LanguageFolder(const LanguageFolder&) = delete;
    LanguageFolder& operator=(const LanguageFolder&) = delete;

    QString Path() const { return m_Dir.path(); }

    void Write(const QString& languageName, const QByteArray& iniText)
    {
        QFile file(m_Dir.filePath(languageName + ".ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(iniText);
    }
    // Writes the section "language" with the given lines and loads it as the language file.
    void Load(const QByteArray& lines, const QString& languageName = QStringLiteral("English"))
    {
        Write(languageName, "[language]\n" + lines);
        LoadLanguageTexts(Path(), languageName);
    }

private:
    QTemporaryDir m_Dir;
};

// Takes every address that the desktop's URL handler would open, for every scheme the tests
// use, so that nothing reaches a real browser or program.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls()
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    static QStringList Schemes()
    {
        return { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                 QStringLiteral("javascript"), QStringLiteral("ftp"), QStringLiteral("c"),
                 QString() };
    }
};

// Runs dialog modally; answer runs from a timer once the dialog's loop runs. A dialog that the
// answer leaves open is closed after five seconds with the result -1.
inline int RunModal(QDialog& dialog, const std::function<void()>& answer)
{
    constexpr int kGiveUpMs = 5000;
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, answer);
    QTimer::singleShot(kGiveUpMs, &dialog, [guard] {
        if (guard && guard->isVisible())
            guard->done(-1);
    });
    return dialog.exec();
}

// The application style sheet the program ships, which holds the rules of the common widgets
// and dialogs.
inline void LoadCommonWidgetsStyle()
{
    QFile file(QStringLiteral(":/qss/qss/stylesheet.qss"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// With STYLORA_GRAB_DIR set, saves a grab there as "<name>.png" to look at.
inline void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace AppTest
