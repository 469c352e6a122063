#pragma once
// The program block: initialises the program's modules, decides whether
// the program may start at all, shows the splash while the long-lived
// windows are made, runs the message loop, and ends in a fixed order on
// every path. Needs the application object (vcl::CreateApplication).

// Runs the program to its end and answers the process's exit code: 0, or
// 1 when a module's initialisation failed.
int ProgramBlock();
