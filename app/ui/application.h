#pragma once
// The card designer as a process: Qt in the user's language, the engine's classes registered,
// the main window shown and, once it is up, the cards a crash left offered and a card named
// on the command line (or opened from the desktop) opened.

#include <functional>

namespace kartolino {

class MainWindow;

// What a program built on the application adds around its start-up.
struct StartUpSteps {
  // The window exists and is shown; the recovery offer has not been made yet.
  std::function<void(MainWindow&)> Before;
  // The recovery offer is over and the card named on the command line is open.
  std::function<void(MainWindow&)> After;
};

// Runs the card designer until its window closes; returns the exit code.
int RunApplication(int& argc, char** argv, const StartUpSteps& steps = {});

} // namespace kartolino
