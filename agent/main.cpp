// Stylora_Tablet: the session agent. Takes nothing from its command line.

#include "agent/SessionAgent.h"

int main()
{
    SessionAgent agent;
    return agent.run();
}
