/*
 * Turns the tablet's options into the identity that SimulatedDevice is built from, and passes
 * written reports on to the base class's state query. Both constructors end in the identity one,
 * so the name is set in one place.
 */
#include "simulation/SimulatedTablet.h"

namespace {

constexpr int kMediumPenTabletType = 16;

SimulatedIdentity identityOf(const SimulatedTabletOptions& options)
{
    SimulatedIdentity identity;
    identity.productId = options.productId;
    identity.string100 = options.string100;
    identity.string103 = options.string103;
    identity.string110 = options.string110;
    return identity;
}

} // namespace

QByteArray SimulatedTabletOptions::defaultDescriptor()
{
    return SimulatedIdentity::descriptor(52324, 29600, 8191, 5080);
}

QByteArray SimulatedTabletOptions::defaultTypeRecord()
{
    return SimulatedIdentity::typeRecord(kMediumPenTabletType);
}

SimulatedTablet::SimulatedTablet(const SimulatedTabletOptions& options)
    : SimulatedTablet(identityOf(options))
{
}

SimulatedTablet::SimulatedTablet(const SimulatedIdentity& identity)
    : SimulatedDevice(identity)
{
    setName(QStringLiteral("tablet"));
}

SimulatedTablet::~SimulatedTablet()
{
    // Detached while this is still a SimulatedTablet; in the base destructor a call to answerOwn
    // would no longer reach the override.
    Detach();
}

bool SimulatedTablet::answerOwn(const Report& written, Replies& replies)
{
    return answerStateQuery(written, replies);
}
