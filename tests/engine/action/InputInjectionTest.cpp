// Input injection of CAction: the installation's choice (DriverVerionID) between SendInput
// and the session agent's hand-off, and the hand-off itself with a stand-in agent: what it
// writes into the shared area, that nothing is overwritten before the agent took it, and
// that input goes by SendInput whenever the agent cannot take it.

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/CAction.h"
#include "engine/action/DriverInstallType.h"
#include "platform/SessionAgentNames.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"
#include "platform/InputInjector.h"
#include "platform/InputRecord.h"
#include "platform/Registry.h"
#include "platform/ShareMapData.h"
#include "tests/engine/action/ActionTestSupport.h"
#include "tests/agent/AgentTestSupport.h"
#include "tests/engine/action/StandInAgent.h"

#include <QTest>

#include <cstring>
#include <memory>
#include <thread>

using actiontest::ActionPlatform;
using actiontest::StandInAgent;

namespace {

const QString kCopy = QStringLiteral("2|Copy|Ctrl+C|162:29+67:46");

void keystroke(CAction& action, const QString& text, bool pressed)
{
    const QByteArray utf8 = text.toUtf8();
    action.ParseCustomFunction(FunctionGroup::Keystroke, 2, utf8.constData(), pressed, false);
}

QStringList recordedBySendInput()
{
    QStringList lines;
    for (const platform::InputRecord& record : platform::InputInjector::recordedInputs())
        lines.append(actiontest::describe(record));
    return lines;
}

template <class T>
T fieldAt(const std::uint8_t* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

} // namespace

class TestInputInjection : public QObject {
    Q_OBJECT

private slots:
    void driverInstallType_data();
    void driverInstallType();
    void handOffNeedsAllThreeObjects_data();
    void handOffNeedsAllThreeObjects();

    void doubleClickThroughTheAgent();
    void combinationReleaseKeepsBothKeyUps();
    void agentThatNeverTakesLosesNothing();
    void goneAgentCostsOneWaitUntilItReturns();
    void lockedAreaSendsBySendInput();
    void onlyWhatFitsTheAreaIsHandedOver();
    void secondaryButtonMoveGoesDirectly();
    void agentOnItsOwnThreadTakesEverything();
    void sessionAgentInjectsEachHandOverOnce();
};

void TestInputInjection::driverInstallType_data()
{
    QTest::addColumn<QString>("value"); // null: no value; "dword:N": a number value, not text
    QTest::addColumn<quint32>("expected");
    QTest::addColumn<bool>("handOff");

    QTest::newRow("no value") << QString() << 0u << false;
    QTest::newRow("8") << QStringLiteral("8") << 8u << true;
    QTest::newRow("9") << QStringLiteral("9") << 9u << true;
    QTest::newRow("12") << QStringLiteral("12") << 12u << true;
    QTest::newRow("4: without the bit") << QStringLiteral("4") << 4u << false;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0u << false;
    QTest::newRow("digits and more") << QStringLiteral("8x") << 0u << false;
    QTest::newRow("empty") << QStringLiteral("") << 0u << false;
    QTest::newRow("too large") << QStringLiteral("4294967304") << 0u << false;
    QTest::newRow("a number value, not text") << QStringLiteral("dword:8") << 0u << false;
}

void TestInputInjection::driverInstallType()
{
    QFETCH(QString, value);
    QFETCH(quint32, expected);
    QFETCH(bool, handOff);
    ActionPlatform platform;
    StandInAgent agent;
    QVERIFY(agent.isValid());
    agent.installPauseHook();
    if (value.startsWith(QLatin1String("dword:"))) {
        QVERIFY(platform::Registry::writeDword(platform::RegHive::LocalMachine, "SOFTWARE\\Stylora\\DriverInfo",
                                               "DriverVerionID", value.mid(6).toUInt(), platform::RegView::Force64)
                == platform::RegStatus::Ok);
    } else if (!value.isNull()) {
        platform.setDriverVersionText(value);
    }
    QCOMPARE(GetDriverInstallType(), expected);

    CAction action;
    QCOMPARE(action.m_DriverVerionID, expected);
    QCOMPARE(action.IsHandOffOpen(), handOff);
    // Every input takes the one way chosen.
    keystroke(action, kCopy, true);
    const QStringList keys{"key A2:1D down", "key 43:2E down"};
    QCOMPARE(agent.takenRecords(), handOff ? keys : QStringList{});
    QCOMPARE(recordedBySendInput(), handOff ? QStringList{} : keys);
}

void TestInputInjection::handOffNeedsAllThreeObjects_data()
{
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("mutex");
    QTest::addColumn<bool>("event");

    QTest::newRow("no agent") << false << false << false;
    QTest::newRow("no event to wake the agent") << true << true << false;
    QTest::newRow("no mutex") << true << false << true;
    QTest::newRow("no area") << false << true << true;
}

void TestInputInjection::handOffNeedsAllThreeObjects()
{
    QFETCH(bool, area);
    QFETCH(bool, mutex);
    QFETCH(bool, event);
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    platform::SharedMemory areaObject;
    platform::NamedMutex mutexObject;
    platform::NamedEvent eventObject;
    if (area)
        areaObject = platform::SharedMemory::create(platform::SessionAgentNames::AreaName(), sizeof(platform::SHAREMAPDATA));
    if (mutex)
        mutexObject = platform::NamedMutex::create(platform::SessionAgentNames::MutexName());
    if (event)
        eventObject = platform::NamedEvent::create(platform::SessionAgentNames::EventName(), platform::NamedEvent::Reset::Auto);

    CAction action;
    QVERIFY(!action.IsHandOffOpen());
    keystroke(action, kCopy, true);
    QCOMPARE(recordedBySendInput(), (QStringList{"key A2:1D down", "key 43:2E down"}));
    if (area)
        QCOMPARE(static_cast<platform::SHAREMAPDATA*>(areaObject.data())->count, 0);
}

void TestInputInjection::doubleClickThroughTheAgent()
{
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent;
    agent.installPauseHook();
    CAction action;
    QVERIFY(action.IsHandOffOpen());

    action.ExecuteActionCode(ActionCode::DoubleClick, true, false, 0);

    const std::vector<StandInAgent::Taken> taken = agent.taken();
    QCOMPARE(taken.size(), std::size_t(2));
    const platform::InputRecord down = platform::makeMouseInput(0, 0, platform::MouseEventLeftDown);
    const platform::InputRecord up = platform::makeMouseInput(0, 0, platform::MouseEventLeftUp);
    for (const StandInAgent::Taken& injection : taken) {
        const std::uint8_t* area = injection.area.data();
        QCOMPARE(fieldAt<std::int32_t>(area, 0), 2);
        QCOMPARE(std::memcmp(area + 8, &down, sizeof down), 0);
        QCOMPARE(std::memcmp(area + 48, &up, sizeof up), 0);
        QCOMPARE(fieldAt<std::int32_t>(area, 88), 40);
    }
    // Each hand-off is followed by 1 ms for the agent; the clicks are 5 ms apart.
    QCOMPARE(platform::Clock::recordedPauses(), (std::vector<std::uint32_t>{1, 5, 1}));
    QVERIFY(platform::InputInjector::recordedInputs().empty());
    QCOMPARE(agent.area().count, 0);
}

void TestInputInjection::combinationReleaseKeepsBothKeyUps()
{
    // The two key-ups of a release follow each other without a pause. With an agent that
    // takes a moment, the second waits until the first was taken instead of overwriting it
    // (a lost key-up would leave Ctrl held).
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent(StandInAgent::Behaviour::TakesLate);
    agent.installPauseHook();
    CAction action;
    keystroke(action, kCopy, false);
    agent.takePending(); // the agent's next turn
    QCOMPARE(agent.takenRecords(), (QStringList{"key 43:2E up", "key A2:1D up"}));
    // 1 ms after the first hand-off, 1 ms of waiting for the agent, 1 ms after the second.
    QCOMPARE(platform::Clock::recordedPauses(), (std::vector<std::uint32_t>{1, 1, 1}));
    QVERIFY(platform::InputInjector::recordedInputs().empty());
}

void TestInputInjection::agentThatNeverTakesLosesNothing()
{
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent(StandInAgent::Behaviour::NeverCopies);
    CAction action;
    keystroke(action, kCopy, false);
    // The first key-up stays in the area; the second waits 20 ms in 1 ms steps, then goes by
    // SendInput.
    const platform::SHAREMAPDATA area = agent.area();
    QCOMPARE(area.count, 1);
    QCOMPARE(actiontest::describe(area.inputs[0]), QStringLiteral("key 43:2E up"));
    QCOMPARE(platform.timeline(), (QStringList{"21 ms", "key A2:1D up"}));
    QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>(21, 1));
}

void TestInputInjection::goneAgentCostsOneWaitUntilItReturns()
{
    // The service ended the agent: the last hand-off is never taken.
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    auto gone = std::make_unique<StandInAgent>(StandInAgent::Behaviour::NeverCopies);
    CAction action;
    action.SendKeyEvent(0x41, 0x1E, true);  // stays in the area
    action.SendKeyEvent(0x41, 0x1E, false); // waits 20 ms once, then SendInput
    action.SendKeyEvent(0x42, 0x30, true);  // SendInput at once
    action.SendKeyEvent(0x42, 0x30, false);
    QCOMPARE(platform.timeline(), (QStringList{"21 ms", "key 41:1E up", "key 42:30 down", "key 42:30 up"}));

    // A new agent (it clears the area): hand-offs go to it again.
    gone.reset();
    StandInAgent back;
    back.installPauseHook();
    platform::Clock::clearRecordedPauses();
    action.SendKeyEvent(0x43, 0x2E, true);
    QCOMPARE(back.takenRecords(), QStringList{"key 43:2E down"});
    QCOMPARE(recordedBySendInput(), (QStringList{"key 41:1E up", "key 42:30 down", "key 42:30 up"}));
    QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>{1});
}

void TestInputInjection::lockedAreaSendsBySendInput()
{
    // Another process holds the area's mutex past 200 ms: the input goes by SendInput rather
    // than being lost.
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent;
    CAction action;
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        platform::NamedMutex other = platform::NamedMutex::open(platform::SessionAgentNames::MutexName());
        other.lock();
        locked = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        other.unlock();
    });
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    action.SendKeyEvent(0x41, 0x1E, true);
    release = true;
    holder.join();
    QCOMPARE(recordedBySendInput(), QStringList{"key 41:1E down"});
    QCOMPARE(agent.area().count, 0);
}

void TestInputInjection::onlyWhatFitsTheAreaIsHandedOver()
{
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent;
    agent.installPauseHook();
    CAction action;
    const platform::InputRecord three[3] = {platform::makeKeyboardInput(0x41, 0x1E, 0),
                                            platform::makeKeyboardInput(0x42, 0x30, 0),
                                            platform::makeKeyboardInput(0x43, 0x2E, 0)};
    // Three records do not fit the area: SendInput takes them.
    QCOMPARE(action.SendInputEx(3, three, sizeof(platform::InputRecord)), 3u);
    QCOMPARE(recordedBySendInput(), (QStringList{"key 41:1E down", "key 42:30 down", "key 43:2E down"}));
    // Records of another size are no input records: nobody takes them.
    platform::InputInjector::clearRecordedInputs();
    QCOMPARE(action.SendInputEx(1, three, 39), 0u);
    QCOMPARE(action.SendInputEx(2, three, 80), 0u);
    QCOMPARE(action.SendInputEx(1, nullptr, sizeof(platform::InputRecord)), 0u);
    QCOMPARE(action.SendInputEx(0, three, sizeof(platform::InputRecord)), 0u);
    QVERIFY(platform::InputInjector::recordedInputs().empty());
    QVERIFY(agent.taken().empty());
}

void TestInputInjection::secondaryButtonMoveGoesDirectly()
{
    ActionPlatform platform;
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent;
    agent.installPauseHook();
    CAction action;
    auto config = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*config);
    action.m_pCurTabletAppConfig = config.get();
    g_bPenInRange = 1;
    action.ExecuteActionCode(ActionCode::SecondaryButton, true, false, 0);
    QCOMPARE(recordedBySendInput(), QStringList{"move 0,0"});
    QVERIFY(agent.taken().empty());
}

void TestInputInjection::agentOnItsOwnThreadTakesEverything()
{
    // The agent on a thread of its own, in real time: whatever the timing, no input is lost
    // or doubled, and what each way carries is in order.
    ActionPlatform platform;
    platform::Clock::setRecordingPauses(false);
    platform.setDriverVersionText(QStringLiteral("8"));
    StandInAgent agent;
    agent.start();
    CAction action;
    keystroke(action, kCopy, true);
    keystroke(action, kCopy, false);
    keystroke(action, QStringLiteral("2|AB|A,B|65:30,66:48"), true);
    // The last hand-off is taken within the agent's next wake-up.
    for (int i = 0; i < 500 && agent.area().count != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    agent.stop();

    const QStringList all{"key A2:1D down", "key 43:2E down", "key 43:2E up", "key A2:1D up",
                          "key 41:1E down", "key 41:1E up", "key 42:30 down", "key 42:30 up"};
    const QStringList byAgent = agent.takenRecords();
    const QStringList bySendInput = recordedBySendInput();
    QCOMPARE(byAgent.size() + bySendInput.size(), all.size());
    auto inOrder = [&all](const QStringList& part) {
        qsizetype at = 0;
        for (const QString& line : part) {
            at = all.indexOf(line, at);
            if (at < 0)
                return false;
            ++at;
        }
        return true;
    };
    QVERIFY2(inOrder(byAgent), qPrintable(byAgent.join(QLatin1String(", "))));
    QVERIFY2(inOrder(bySendInput), qPrintable(bySendInput.join(QLatin1String(", "))));
    QStringList together = byAgent + bySendInput;
    together.sort();
    QStringList expected = all;
    expected.sort();
    QCOMPARE(together, expected);
}

void TestInputInjection::sessionAgentInjectsEachHandOverOnce()
{
    // The real agent's injection thread in this process, in real time: a key press and release
    // handed over once are injected once, together, and the next hand-off finds the area free.
    ActionPlatform platform;
    platform::Clock::setRecordingPauses(false);
    platform.setDriverVersionText(QStringLiteral("8"));
    agenttest::RunningAgent running(SessionAgent::Names::current());
    QCOMPARE(running.start(), SessionAgent::Start::Running);
    CAction action;
    QVERIFY(action.IsHandOffOpen());

    const platform::InputRecord pressAndRelease[2] = {platform::makeKeyboardInput(0x41, 0x1E, 0),
                                                      platform::makeKeyboardInput(0x41, 0x1E, platform::KeyEventKeyUp)};
    QCOMPARE(action.SendInputEx(2, pressAndRelease, sizeof(platform::InputRecord)), 2u);
    QVERIFY(agenttest::waitFor([&] { return running.agent().injectionCount() == 1; }));
    QCOMPARE(recordedBySendInput(), (QStringList{"key 41:1E down", "key 41:1E up"}));

    QCOMPARE(action.SendInputEx(1, pressAndRelease, sizeof(platform::InputRecord)), 1u);
    QVERIFY(agenttest::waitFor([&] { return running.agent().injectionCount() == 2; }));
    QCOMPARE(running.close(), 0);
    QCOMPARE(recordedBySendInput(), (QStringList{"key 41:1E down", "key 41:1E up", "key 41:1E down"}));
}

QTEST_GUILESS_MAIN(TestInputInjection)
#include "InputInjectionTest.moc"
