#pragma once
// The workbench: form roots on the headless window system, an input script played line by line
// and a line for everything that happens. Every unassigned published event of the roots and
// their components prints "t=MS Name.Event args"; dump and windows print JSON. Blocking loops
// (a modal form) keep reading the script through the headless feeder; a script that ends while
// one waits stops with a message naming the loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Component.h"

class TWinControl;
struct WsMSG;

// Text as a JSON string.
std::string Quoted(const std::string& Text);
// Appends Item to the items of a JSON list or object (no brackets).
void AddItem(std::string& Items, const std::string& Item);

// Whether a command's effects may be dispatched now: not while an open menu's loop waits for
// the script, since that loop takes the queue itself, in its own order.
bool MayPump();

class TWorkbench {
 public:
  // Files of snap and grab go to OutFolder.
  explicit TWorkbench(std::string OutFolder);
  ~TWorkbench();
  TWorkbench(const TWorkbench&) = delete;
  TWorkbench& operator=(const TWorkbench&) = delete;

  // A root to report on; its unassigned events start printing.
  void AddRoot(TComponent& Root);
  // Plays the script; answers the exit code (0, or 1 after an error, which went to stderr).
  int Play(const std::vector<std::string>& Lines);

  // One line of output, stamped with the clock.
  void Print(const std::string& Fact) const;
  TComponent* Find(const std::string& Name) const;
  const std::vector<TComponent*>& Roots() const { return FRoots; }
  const std::string& OutFolder() const { return FOutFolder; }

  // A command: its words after the name. Throws std::runtime_error for a line it cannot do.
  using TCommand = std::function<void(TWorkbench& Bench, const std::vector<std::string>& Words)>;
  // The commands by name; later commands join here.
  static const std::map<std::string, TCommand>& Commands();

  struct TEventLine;

 private:
  void Watch(TComponent& Component);
  // The application's message hook: a menu command prints when the queue reaches it.
  void SeeMessage(WsMSG& Message, bool& Handled);
  // Runs the next script line; false when there is none.
  bool Step();
  static bool Feed(void* Self);

  std::string FOutFolder;
  std::vector<TComponent*> FRoots;
  std::vector<std::unique_ptr<TEventLine>> FEventLines;
  std::vector<std::string> FLines;
  size_t FNext = 0;
  bool FFailed = false;
  // Events print while the script plays, not while the forms are made or freed.
  bool FPlaying = false;
  std::string FEndedInLoop;
};

// Touch (WorkbenchTouch.cpp): the touch and gesture lines join Commands; TraceTouches prints
// every delivery of the touch engine to Bench (null: no more).
void AddTouchCommands(std::map<std::string, TWorkbench::TCommand>& Commands);
void TraceTouches(const TWorkbench* Bench);

// Reports (WorkbenchReports.cpp).
std::string DumpJson(const TWorkbench& Bench, const std::string& Name);
std::string WindowsJson(const TWorkbench& Bench);
// The state fields of a form of ours, without braces (WorkbenchForms.cpp).
std::string FormStateJson(const class TUnpaintedWPForm& Form);
// Every component of Root, Root first.
void ForEachComponent(TComponent& Root, const std::function<void(TComponent&)>& Visit);
