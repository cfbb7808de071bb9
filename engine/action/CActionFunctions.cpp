// CAction: execution of function records (pen buttons, express keys, radial sectors) and of
// the function strings they carry.

#include "engine/action/CAction.h"

#include "engine/action/ActionCode.h"
#include "engine/action/ActionLog.h"
#include "records/KeyRecords.h"
#include "records/RecordText.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"

#include <QUrl>

namespace {

constexpr quint32 kCombinationPauseMs = 30;   // after each combination of a key sequence
constexpr quint32 kCodePressPauseMs = 1;      // between the codes of a modifier function
constexpr quint32 kCodeReleasePauseMs = 10;
constexpr int kFirstMouseCode = 5;            // modifier codes 5..9 are mouse functions
constexpr int kLastMouseCode = 9;

bool isMouseCode(qint16 code)
{
    return code >= kFirstMouseCode && code <= kLastMouseCode;
}

// A modifier function pauses between its codes only when it mixes keys and mouse buttons.
bool mixesKeysAndButtons(const QList<qint16>& codes)
{
    bool keys = false;
    bool buttons = false;
    for (qint16 code : codes) {
        if (isMouseCode(code))
            buttons = true;
        else
            keys = true;
    }
    return keys && buttons;
}

void logFunction(int type, const QString& name, const QString& data, bool pressed)
{
    qCDebug(lcAction) << "ParseCustomFunction nfId " << type << "sFName" << name << "sFData" << data << pressed;
}

// Starts the program of a run-application function, or opens its document. The kind is the
// name's ending: ".exe" or ".app" inside a folder's name ("D:/My.apps/plan.txt") is no
// program. A document's URL is made from the path as a local file, so that "#", "%" and "?"
// stay part of the file's name instead of being read as URL syntax.
void runApplication(const QString& path)
{
    qCDebug(lcAction) << path;
    platform::LaunchResult result;
    if (path.endsWith(QLatin1String(".exe"))) {
        // The program's own folder is its working folder.
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        result = platform::Launcher::startDetached(path.toStdString(), folder.toStdString());
    } else if (path.endsWith(QLatin1String(".app"))) {
        return;
    } else {
        const QUrl url = QUrl::fromLocalFile(path);
        result = platform::Launcher::openWithDefaultHandler(url.toString(QUrl::FullyEncoded).toStdString());
    }
    if (!result.ok)
        qCInfo(lcAction) << "Run application:" << result.error.c_str();
}

} // namespace

void CAction::ParseCustomFunction(quint16 group, qint16 actid, const char* text, bool pressed, bool allDevices)
{
    if (FunctionGroup::runsActionCode(group)
        || (group == FunctionGroup::Application && actid != ActionCode::RunApplication)) {
        ExecuteActionCode(actid, pressed, allDevices, 0);
        return;
    }
    // The text is a KEYFUNDATA field: read no further than its size.
    const QString function = text ? QString::fromUtf8(text, qsizetype(qstrnlen(text, FunctionTextSize))) : QString();

    if (group == FunctionGroup::Keystroke) {
        const std::optional<FunctionString::Keystroke> keystroke = FunctionString::ParseKeystroke(function);
        if (!keystroke) {
            qCDebug(lcAction) << "ParseCustomFunction: not a keystroke function:" << function;
            return;
        }
        logFunction(keystroke->type, keystroke->name, keystroke->codes, pressed);
        if (keystroke->combinations.size() == 1) {
            // Holding the key or button holds the combination.
            SendKeyList(keystroke->combinations.first(), pressed);
        } else if (pressed) {
            // A sequence runs whole on the press.
            SendKeySequence(keystroke->combinations);
        }
        return;
    }

    if (group == FunctionGroup::Modifier) {
        const std::optional<FunctionString::Modifier> modifier = FunctionString::ParseModifier(function);
        if (!modifier) {
            qCDebug(lcAction) << "ParseCustomFunction: not a modifier function:" << function;
            return;
        }
        logFunction(modifier->type, modifier->name, modifier->codes, pressed);
        qCDebug(lcAction) << modifier->codeList;
        SendCodeList(modifier->codeList, pressed, mixesKeysAndButtons(modifier->codeList));
        return;
    }

    if (group == FunctionGroup::Application && pressed) {
        qCDebug(lcAction) << function;
        const std::optional<FunctionString::RunApplication> application = FunctionString::ParseRunApplication(function);
        if (!application) {
            qCDebug(lcAction) << "ParseCustomFunction: not a run-application function:" << function;
            return;
        }
        logFunction(application->type, application->name, application->path, pressed);
        runApplication(application->path);
    }
    // Groups 0, 8 and above 9 do nothing.
}

void CAction::SendKeySequence(const QList<KeyCombination>& combinations)
{
    for (const KeyCombination& combination : combinations) {
        SendKeyList(combination, true);
        SendKeyList(combination, false);
        platform::Clock::sleepMs(kCombinationPauseMs);
    }
}

void CAction::SendCodeList(QList<qint16> codes, bool pressed, bool withPauses)
{
    if (pressed) {
        for (qint16 code : codes) {
            ExecuteActionCode(ActionCode::ModifierBase + code, true, false, 0);
            if (withPauses)
                platform::Clock::sleepMs(kCodePressPauseMs);
        }
    } else {
        for (auto code = codes.crbegin(); code != codes.crend(); ++code) {
            ExecuteActionCode(ActionCode::ModifierBase + *code, false, false, 0);
            if (withPauses)
                platform::Clock::sleepMs(kCodeReleasePauseMs);
        }
    }
}

void CAction::DoRadialMenuAction(const KEYFUNDATA* item)
{
    if (!item)
        return;
    qCDebug(lcAction) << "DoRadialMenuAction " << item->id << item->Actid << RecordText(item->text);
    ParseCustomFunction(quint16(item->id), item->Actid, item->text, true, false);
    ParseCustomFunction(quint16(item->id), item->Actid, item->text, false, false);
}
