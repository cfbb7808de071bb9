#include "tests/platform/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platformtest {
namespace {

bool g_running = false;
std::string g_why = "not started";

// Reads the display number Xvfb writes to fd ("12\n"); -1 on time-out or end.
int readDisplayNumber(int fd)
{
    std::string text;
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 20000) <= 0)
            return -1;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return -1;
        if (c == '\n')
            break;
        if (c < '0' || c > '9' || text.size() > 6)
            return -1;
        text += c;
    }
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// Starts Xvfb; its display number (-1 when it did not start) and its process.
int launch(pid_t& server)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: without it the server resets whenever its last client leaves (a test's
        // grab connection, say), and a client connecting during the reset is refused.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const int number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number < 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return -1;
    }
    server = child;
    return number;
}

} // namespace

bool XvfbDisplay::start()
{
    unsetenv("DISPLAY");
    pid_t server = 0;
    const int number = launch(server);
    if (number < 0) {
        g_why = "Xvfb did not start (is package xvfb installed?)";
        return false;
    }
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    g_running = true;
    return true;
}

int XvfbDisplay::launchAnother(int& pid)
{
    pid_t server = 0;
    const int number = launch(server);
    pid = server;
    return number;
}

bool XvfbDisplay::isRunning()
{
    return g_running;
}

std::string XvfbDisplay::why()
{
    return g_why;
}

} // namespace platformtest
