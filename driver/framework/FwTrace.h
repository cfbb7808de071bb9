#pragma once

namespace vhid {

// Diagnostic messages of the driver (the kernel debugger's output in a real
// build). The host build hands them to a sink, none by default. The sink is
// called on the thread that reports and must not block.
using FwTraceSink = void (*)(const char* message);

void fwTrace(const char* message);
void fwSetTraceSink(FwTraceSink sink);

} // namespace vhid
