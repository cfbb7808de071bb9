// Linked into every Qt Test executable of the ThreadSanitizer build. ThreadSanitizer cannot follow the
// synchronisation inside the uninstrumented Qt libraries, so the QtTest watchdog thread, torn
// down when the tests end, shows up as races inside Qt's own code: its wait condition, and
// QtTest freeing the watchdog. Only those are suppressed; races with a frame of ours in the
// engine or the tests still stop the test.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_options();

extern "C" const char* __tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:QWaitCondition::wakeAll\n"
           "called_from_lib:libQt6Test.so.6\n"
           // A queued call wakes the receiving thread's event dispatcher through the eventfd
           // that glib made on that thread; glib is not instrumented either.
           "called_from_lib:libglib-2.0.so.0\n";
}

// Qt 6 converts and draws larger pictures (the settings window's form loads some) on the threads
// of its own pool, handing them their work through its futex-based mutex, which
// ThreadSanitizer cannot see either: the allocations and copies that the uninstrumented
// libraries make through ThreadSanitizer's interceptors are therefore not tracked, while every
// access of our own code still is. QProcess starts a program with vfork semantics: the child
// shares the test's memory until it runs the program, so ThreadSanitizer would take the test
// itself, whose pool threads live on, for the child of a multi-threaded fork and stop it at its
// next new thread.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1:die_after_fork=0";
}
