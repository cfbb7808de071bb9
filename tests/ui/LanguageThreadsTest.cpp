// Lookups of language texts from the action and device threads while the GUI thread reads
// the same keys: every thread gets the file's texts, and (under ThreadSanitizer) no access
// races. A second load while a worker reads hands the worker either the old or the new texts.

#include "AppTestUtil.h"

#include "ui/language/LanguageText.h"
#include "engine/devices/IniSettingsFiles.h"
#include "settings/SettingsLanguage.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace AppTest;

namespace {

constexpr int kRounds = 2000;
const QByteArray kTexts = "Actions_break.515=R\xC3\xBC" "ckg\xC3\xA4ngig\n"
                          "Actions.301=Strg\n"
                          "Pen.LabelPen=Stift\n";

// One round of the lookups every thread makes; false when any text differs.
bool LookUpOnce(const QString& expectedUndo)
{
    return IniSettingsFiles::languageValue("Actions_break.515") == expectedUndo
        && SettingsLanguage::TextOr("Pen.LabelPen", "Pen") == QLatin1String("Stift")
        && LanguageText("Actions.301", "Ctrl") == QLatin1String("Strg")
        && LanguageText("Missing.Key", "English") == QLatin1String("English");
}

} // namespace

class LanguageThreadsTest : public QObject {
    Q_OBJECT

private slots:
    void workerAndGuiReadTheSameKeys();
    void loadWhileWorkerReads();
};

void LanguageThreadsTest::workerAndGuiReadTheSameKeys()
{
    LanguageFolder folder;
    folder.Load(kTexts, "German");
    const QString undo = QString::fromUtf8("R\xC3\xBC" "ckg\xC3\xA4ngig");

    std::atomic<int> workerMismatches { 0 };
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (!LookUpOnce(undo))
                ++workerMismatches;
        }
    });
    int guiMismatches = 0;
    for (int i = 0; i < kRounds; ++i) {
        if (!LookUpOnce(undo))
            ++guiMismatches;
    }
    worker.join();
    QCOMPARE(workerMismatches.load(), 0);
    QCOMPARE(guiMismatches, 0);
}

void LanguageThreadsTest::loadWhileWorkerReads()
{
    LanguageFolder folder;
    folder.Write("English", "[language]\nKey.A=old\n");
    folder.Write("German", "[language]\nKey.A=new\n");
    LoadLanguageTexts(folder.Path(), "English");

    std::atomic<bool> stop { false };
    std::atomic<int> unexpected { 0 };
    std::thread worker([&] {
        while (!stop.load()) {
            const QString text = IniSettingsFiles::languageValue("Key.A");
            if (text != QLatin1String("old") && text != QLatin1String("new"))
                ++unexpected;
        }
    });
    for (int i = 0; i < 50; ++i)
        LoadLanguageTexts(folder.Path(), i % 2 ? "English" : "German");
    stop = true;
    worker.join();
    QCOMPARE(unexpected.load(), 0);
}

QTEST_MAIN(LanguageThreadsTest)
#include "LanguageThreadsTest.moc"
