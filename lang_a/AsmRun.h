// Runs the output program's commands as the commands view shows them: an
// emulator of exactly the x86 subset the generator writes (moves,
// arithmetic, logic, comparisons with set and conditional jumps, labels,
// pushad and popad, nop), with variables and temporaries in memory, on
// 32-bit integers that wrap. It reads the lines between "  asm" and
// "  end;", the first such block from line from on; a command it does not
// know is its error, never skipped.
#pragma once

#include <cstdint>
#include <string>

#include "StringList.h"
#include "triads/TriadRun.h"

// The run of the commands for the input; Error says why it could not run.
// A watcher sees each command's line of the program, and each variable and
// register it writes.
TRunResult RunCommands(const rtl::TStringList& program, int32_t input, long maxSteps, std::string& Error,
                       int from = 0, TRunWatcher* watch = nullptr);
