// The whole program, from the application object to its shutdown: main() of quorlin,
// and of the test build that records its message boxes.
#pragma once

int RunProgram(int argc, char *argv[]);
