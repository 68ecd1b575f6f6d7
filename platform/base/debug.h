#pragma once
// Debugger break requests. Code that hits a set-up fault a developer should look at (a missing
// camera, a broken configuration file) asks for a break; it stops only when a debugger is attached
// and breaks are enabled, and never stops a headless or shipped run.

namespace vtr::Debug {

// Stops in the attached debugger (SIGTRAP) when breaks are enabled and a tracer is attached;
// otherwise does nothing. Safe under tracers that are not debuggers (strace): the signal is
// ignored by the process itself, so only a debugger that catches it stops.
void Break();

// On by default; the runtime turns breaks off for headless runs.
void SetBreaksEnabled(bool enabled);
bool BreaksEnabled();

// True when /proc/self/status names a tracer (TracerPid other than 0).
bool DebuggerAttached();

}  // namespace vtr::Debug
