#include "platform/EndRequest.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

// A pipe whose write end only the signal handler uses: write() is safe in a handler, and the
// byte written is the signal's number.

namespace platform {
namespace {

int g_EndRequestPipe[2] = {-1, -1};

void OnEndSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request: nothing is lost by dropping this one.
    if (write(g_EndRequestPipe[1], &byte, 1) < 0) {
    }
    errno = saved;
}

bool MakePipe()
{
    if (pipe2(g_EndRequestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
    return true;
}

} // namespace

int EndRequest::descriptor()
{
    static std::once_flag once;
    static bool made = false;
    std::call_once(once, [] { made = MakePipe(); });
    return made ? g_EndRequestPipe[0] : -1;
}

int EndRequest::take()
{
    const int fd = descriptor();
    if (fd < 0)
        return 0;
    int number = 0;
    unsigned char bytes[16];
    for (;;) {
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got > 0) {
            number = bytes[got - 1];
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return number;
    }
}

} // namespace platform
