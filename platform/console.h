#pragma once
// A console program's arguments and standard streams, the same on every system: arguments are
// UTF-8, and the standard streams carry bytes exactly as they are written.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The program's arguments (the program's name first) as UTF-8. POSIX: argv as it is. Windows:
// the UTF-16 command line (GetCommandLineW, CommandLineToArgvW) converted, so arguments the ANSI
// code page cannot spell arrive whole; argv is not looked at.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard input, output and error in binary mode: no LF -> CR LF on the way out, no CR LF -> LF
// or end at Ctrl+Z on the way in (Windows); nothing to do on POSIX.
void UseBinaryStandardStreams();

// Writes UTF-8 text to standard output or error. Windows: to a console as its characters
// (WriteConsoleW), whatever the console's code page; to a pipe or a file, and bytes that are not
// UTF-8 (--raw output), as they are. POSIX: as they are.
void WriteStandard(std::FILE* stream, std::string_view utf8);

// std::cout and std::cerr write through WriteStandard (the command-line parser's help and errors
// go there). Nothing to do on POSIX.
void RouteStandardStreamsToConsole();

}  // namespace platform
