// The output program: a Pascal console program whose function CompileTest
// holds the generated commands in an inline assembler block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Faults.h"
#include "StringList.h"
#include "triads/Triads.h"

// The lines of the output program for a triad list whose places are set
// (AllocateTemps returned tempCount), with the variables of the
// identifier table; a fault (common/Faults.h) breaks a rule of the
// commands. With lineTriads, also gives ProgramLineTriads of the program.
rtl::TStringList OutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm, TFault fault = TFault::None,
                               std::vector<int32_t>* lineTriads = nullptr);

// For each line of the same program, the index of the triad it came from,
// or -1 for a line of the program's frame.
std::vector<int32_t> ProgramLineTriads(const TTriadList& list, int tempCount, bool optimizeAsm,
                                       TFault fault = TFault::None);

// Hands the same program to write as it is made, a few megabytes of lines
// (each with CR LF) at a time: it is never whole in memory. With
// lineTriads, the triad of each line handed on is added to it before the
// line is: ProgramLineTriads, made with the program.
void WriteOutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm,
                        const std::function<void(std::string_view bytes)>& write, TFault fault = TFault::None,
                        std::vector<int32_t>* lineTriads = nullptr);

// Writes the same program to the file as it is made, through a temporary
// file that takes the file's place at the end. Throws rtl::EFileError
// when the file cannot be written; the file is then left as it was.
// A long program is made by two more threads, in segments, while the
// calling one writes them; those threads read the triad list and the
// identifiers' names, which nothing changes meanwhile, and write only
// their own lines and the hand-over of their segments. Every way out,
// a failure of either kind included, stops and joins them.
void SaveOutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm,
                       const std::string& fileName, TFault fault = TFault::None);
