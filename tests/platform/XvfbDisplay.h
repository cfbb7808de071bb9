#pragma once

#include <string>

namespace platformtest {

// A virtual X server of the test process's own (Xvfb -displayfd), so that the desktop tests
// never send input to the display of the person running them. start() points DISPLAY at it,
// or, when Xvfb cannot be started, unsets DISPLAY so that nothing reaches another display.
// The server ends with the process (it gets SIGTERM when the process's main thread ends).
class XvfbDisplay {
public:
    // True when the server runs; otherwise why() says what failed.
    static bool start();
    static bool isRunning();
    static std::string why();

    // Another server, for a test that ends it: its display number (-1 when it did not start)
    // and its process.
    static int launchAnother(int& pid);
};

} // namespace platformtest
