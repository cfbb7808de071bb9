// Stands in for the programs the service starts: does nothing for a minute, unless ended.

#include <chrono>
#include <thread>

int main()
{
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
