// The workbench's script commands, one a line, in screen pixels.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "Workbench.h"
#include "controls/CommonQuickControls_Selector.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Utf.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSysHeadless.h"

namespace {

using TWords = std::vector<std::string>;

// Every command dispatches its effects through this. While an open menu's loop waits for the
// script, the input only queues, and that loop drains it in its own order.
void Pump() {
  if (MayPump()) Application().ProcessMessages();
}

// Counts only the words after the command name, and extra words are left to the caller. Usage is
// what the error shows, e.g. "expected X Y".
void Need(const TWords& Words, size_t Count, const char* Usage) {
  if (Words.size() < Count) throw std::runtime_error(std::string("expected ") + Usage);
}

// Base 0 lets strtol read "0x20" as 32 and "010" as octal 8. An empty word or any trailing
// character, as in "12px", throws. The long is narrowed to 32 bits.
int32_t Number(const std::string& Word) {
  char* end = nullptr;
  const long value = std::strtol(Word.c_str(), &end, 0);
  if (Word.empty() || *end) throw std::runtime_error("not a number: " + Word);
  return static_cast<int32_t>(value);
}

// Shift, ctrl and alt among Words from First on, as WsMK_ flags.
uint32_t Modifiers(const TWords& Words, size_t First) {
  // The word "h" is passed over so that the wheel's horizontal flag can sit among the modifiers;
  // any other unknown word throws. A repeated modifier only sets the same bit again.
  uint32_t held = 0;
  for (size_t i = First; i < Words.size(); ++i) {
    if (Words[i] == "shift") held |= WsMK_SHIFT;
    else if (Words[i] == "ctrl") held |= WsMK_CONTROL;
    else if (Words[i] == "alt") held |= WsMK_ALT;
    else if (Words[i] != "h") throw std::runtime_error("unknown modifier " + Words[i]);
  }
  return held;
}

// Names match exactly and are case-sensitive, so "Left" throws.
WsButton ButtonNamed(const std::string& Name) {
  static const std::pair<const char*, WsButton> names[] = {{"left", WsButtonLeft},   {"right", WsButtonRight},
                                                           {"middle", WsButtonMiddle}, {"x1", WsButtonX1},
                                                           {"x2", WsButtonX2}};
  for (const auto& [name, button] : names)
    if (Name == name) return button;
  throw std::runtime_error("unknown button " + Name);
}

// WsVK_ names without the prefix; letters and digits as themselves.
int32_t KeyNamed(const std::string& Name) {
  // A single letter or digit maps to its upper-case character code, so "a" and "A" both give 65.
  // Longer names go to the table below.
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return std::toupper(static_cast<unsigned char>(Name[0]));
  static const std::pair<const char*, int32_t> names[] = {
      {"BACK", WsVK_BACK},       {"TAB", WsVK_TAB},          {"RETURN", WsVK_RETURN},     {"SHIFT", WsVK_SHIFT},
      {"CONTROL", WsVK_CONTROL}, {"MENU", WsVK_MENU},        {"ESCAPE", WsVK_ESCAPE},     {"SPACE", WsVK_SPACE},
      {"PRIOR", WsVK_PRIOR},     {"NEXT", WsVK_NEXT},        {"END", WsVK_END},           {"HOME", WsVK_HOME},
      {"LEFT", WsVK_LEFT},       {"UP", WsVK_UP},            {"RIGHT", WsVK_RIGHT},       {"DOWN", WsVK_DOWN},
      {"INSERT", WsVK_INSERT},   {"DELETE", WsVK_DELETE},    {"LSHIFT", WsVK_LSHIFT},     {"RSHIFT", WsVK_RSHIFT},
      {"LCONTROL", WsVK_LCONTROL}, {"RCONTROL", WsVK_RCONTROL}, {"LMENU", WsVK_LMENU},    {"RMENU", WsVK_RMENU}};
  for (const auto& [name, key] : names)
    if (Name == name) return key;
  // Any other name starting with F takes the rest as a number counted from WsVK_F1: "F5" gives
  // WsVK_F1 + 4. A word like "Fx" throws from Number.
  if (Name.size() >= 2 && Name[0] == 'F') return WsVK_F1 + Number(Name.substr(1)) - 1;
  throw std::runtime_error("unknown key " + Name);
}

// A name that Find does not know becomes a script error rather than a null reference.
TComponent& Named(TWorkbench& Bench, const std::string& Name) {
  TComponent* found = Bench.Find(Name);
  if (!found) throw std::runtime_error("no component " + Name);
  return *found;
}

template <typename T>
T& NamedAs(TWorkbench& Bench, const std::string& Name, const char* What) {
  // The dynamic_cast checks the component's real type, so the error names the expected kind, e.g.
  // "Label1 is not a window".
  auto* found = dynamic_cast<T*>(&Named(Bench, Name));
  if (!found) throw std::runtime_error(Name + " is not " + What);
  return *found;
}

// A leading slash keeps the path as given. Any other path lands in the output folder, so "a.png"
// becomes OutFolder + "/a.png".
std::string PathIn(const TWorkbench& Bench, const std::string& File) {
  return File.starts_with('/') ? File : Bench.OutFolder() + "/" + File;
}

// Pumps right after feeding the headless input, so the handlers of one step run before the next
// step is fed.
void Move(int32_t X, int32_t Y) {
  WinSysHeadlessMouseMove(X, Y);
  Pump();
}

void Button(WsButton Which, bool Down) {
  WinSysHeadlessMouseButton(Which, Down);
  Pump();
}

// "press|release|click|dblclick BUTTON X Y [shift] [ctrl] [alt]".
void Pointer(const TWords& W, bool Press, bool Release, int Times) {
  Need(W, 3, "BUTTON X Y [shift] [ctrl] [alt]");
  const WsButton which = ButtonNamed(W[0]);
  // Modifiers come from the words after BUTTON X Y. They are set before the move so that the move
  // and every button change carry them, and they are cleared at the end so they do not reach the
  // next line.
  WinSysHeadlessSetModifiers(Modifiers(W, 3));
  Move(Number(W[1]), Number(W[2]));
  // dblclick passes Times 2, which gives press, release, press, release, each pumped on its own.
  for (int i = 0; i < Times; ++i) {
    if (Press) Button(which, true);
    if (Release) Button(which, false);
  }
  WinSysHeadlessSetModifiers(0);
}

// A value in form-text words for a property of the kind given.
TPropertyValue ValueFor(TWorkbench& Bench, const TPropertyInfo& Property, const std::string& Text) {
  // The text is read according to the property's kind. An Integer takes "0x10" as 16, and a
  // Boolean takes "true" or "FALSE" regardless of case.
  switch (Property.Kind) {
    case TPropertyKind::Integer: return int64_t{Number(Text)};
    case TPropertyKind::Float: return std::strtod(Text.c_str(), nullptr);
    case TPropertyKind::Boolean:
      if (SameText(Text, "True")) return true;
      if (SameText(Text, "False")) return false;
      throw std::runtime_error("not True or False: " + Text);
    case TPropertyKind::String: {
      // Quotes are stripped only when both ends carry them: "'a b'" becomes a b, while "'a" keeps
      // its quote.
      const bool quoted = Text.size() >= 2 && Text.front() == '\'' && Text.back() == '\'';
      return Utf8ToUtf16(quoted ? Text.substr(1, Text.size() - 2) : Text);
    }
    case TPropertyKind::Identifier: return Text;
    case TPropertyKind::Set: {
      if (Text.size() < 2 || Text.front() != '[' || Text.back() != ']') throw std::runtime_error("not a set: " + Text);
      TSetValue names;
      std::string inner = Text.substr(1, Text.size() - 2);
      // Splits on commas, skipping empty pieces and leaving spaces in place. "[a,,b]" gives a and
      // b, "[a, b]" gives a and " b", and "[]" gives an empty set.
      for (size_t at = 0; at < inner.size();) {
        const size_t comma = std::min(inner.find(',', at), inner.size());
        if (comma > at) names.push_back(inner.substr(at, comma - at));
        at = comma + 1;
      }
      return names;
    }
    // "nil" clears the reference; any other word must name a component the workbench finds.
    case TPropertyKind::Component: return Text == "nil" ? nullptr : &Named(Bench, Text);
    default: throw std::runtime_error("property " + Property.Name + " cannot be set here");
  }
}

// "set NAME.PROPERTY VALUE" (the value is the rest of the line).
void Set(TWorkbench& Bench, const TWords& W) {
  Need(W, 2, "NAME.PROPERTY VALUE");
  // Splits at the first dot, so "Form1.Font.Size" asks Form1's class info for the property
  // "Font.Size".
  const size_t dot = W[0].find('.');
  if (dot == std::string::npos) throw std::runtime_error("expected NAME.PROPERTY");
  TComponent& component = Named(Bench, W[0].substr(0, dot));
  const TPropertyInfo* property = component.ClassInfo().FindProperty(W[0].substr(dot + 1));
  // Properties without a setter are refused with the same message as unknown ones.
  if (!property || !property->Set) throw std::runtime_error("no property " + W[0]);
  std::string value = W[1];
  // The words after the first are joined back with single spaces, so a string value may span
  // several words.
  for (size_t i = 2; i < W.size(); ++i) value += " " + W[i];
  property->Set(component, ValueFor(Bench, *property, value));
  Pump();
}

}  // namespace

// Built once on the first call. The touch commands are merged in before the map is frozen as a
// static const.
const std::map<std::string, TWorkbench::TCommand>& TWorkbench::Commands() {
  static const std::map<std::string, TCommand> commands = [] {
    std::map<std::string, TCommand> all = {
      {"move",
       [](TWorkbench&, const TWords& W) {
         Need(W, 2, "X Y");
         Move(Number(W[0]), Number(W[1]));
       }},
      {"press", [](TWorkbench&, const TWords& W) { Pointer(W, true, false, 1); }},
      {"release", [](TWorkbench&, const TWords& W) { Pointer(W, false, true, 1); }},
      {"click", [](TWorkbench&, const TWords& W) { Pointer(W, true, true, 1); }},
      {"dblclick", [](TWorkbench&, const TWords& W) { Pointer(W, true, true, 2); }},
      {"wheel",
       [](TWorkbench&, const TWords& W) {
         Need(W, 3, "DELTA X Y [h] [modifiers]");
         // Modifiers are read from word 3 on, after DELTA X Y, as in "wheel 120 10 20 ctrl h".
         WinSysHeadlessSetModifiers(Modifiers(W, 3));
         Move(Number(W[1]), Number(W[2]));
         bool horizontal = false;
         // "h" may appear anywhere after Y, among the modifiers that Modifiers has already
         // accepted.
         for (size_t i = 3; i < W.size(); ++i) horizontal = horizontal || W[i] == "h";
         WinSysHeadlessWheel(Number(W[0]), horizontal);
         Pump();
         WinSysHeadlessSetModifiers(0);
       }},
      {"key",
       [](TWorkbench&, const TWords& W) {
         Need(W, 1, "NAME [down|up]");
         const int32_t key = KeyNamed(W[0]);
         // With no second word, the key goes down and then up, with a pump after each. "down" or
         // "up" sends only that half, so a key can be held across several lines.
         const std::string how = W.size() > 1 ? W[1] : "";
         if (!how.empty() && how != "down" && how != "up") throw std::runtime_error("expected down or up");
         if (how != "up") WinSysHeadlessKey(key, true, 0);
         Pump();
         if (how != "down") WinSysHeadlessKey(key, false, 0);
         Pump();
       }},
      {"char",
       [](TWorkbench&, const TWords& W) {
         Need(W, 1, "C");
         const std::u16string text = Utf8ToUtf16(W[0]);
         if (text.size() != 1) throw std::runtime_error("expected one character");
         const char16_t c = text[0];
         // The character rides on a key-down. Letters and digits below 128 use their own key code,
         // and any other character, such as "!" or "é", uses WsVK_SPACE as its key.
         const int32_t key = c < 128 && std::isalnum(c) ? std::toupper(c) : WsVK_SPACE;
         WinSysHeadlessKey(key, true, c);
         WinSysHeadlessKey(key, false, 0);
         Pump();
       }},
      {"wait",
       [](TWorkbench&, const TWords& W) {
         Need(W, 1, "MS");
         // Time advances in slices of at most 16 ms, with a pump after each, so timers fire in
         // order. "wait 40" advances 16, 16 and then 8; zero or a negative number does nothing.
         for (int32_t left = Number(W[0]); left > 0; left -= 16) {
           WinSysHeadlessAdvance(static_cast<uint32_t>(std::min(left, 16)));
           Pump();
         }
       }},
      {"set", &Set},
      {"focus",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         NamedAs<TWinControl>(B, W[0], "a window").SetFocus();
         Pump();
       }},
      {"activate",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         WsSetActiveWindow(NamedAs<TWinControl>(B, W[0], "a window").Handle());
         Pump();
       }},
      {"show",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         NamedAs<TControl>(B, W[0], "a control").Show();
         Pump();
       }},
      {"hide",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         NamedAs<TControl>(B, W[0], "a control").Hide();
         Pump();
       }},
      {"free",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         TComponent& component = Named(B, W[0]);
         // Roots are refused because the workbench keeps raw pointers to them.
         for (TComponent* root : B.Roots())
           if (root == &component) throw std::runtime_error("a root stays");
         component.Free();
         Pump();
       }},
      {"reset",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "NAME");
         NamedAs<TCustomSelector>(B, W[0], "a value control").ResetToDefault();
         Pump();
       }},
      {"popup",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 3, "MENU X Y");
         // While the menu is open, its own loop may read further script lines. The "returned" line
         // prints only once Popup comes back.
         NamedAs<TPopupMenu>(B, W[0], "a popup menu").Popup(Number(W[1]), Number(W[2]));
         B.Print("popup " + W[0] + " returned");
         Pump();
       }},
      {"snap",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 1, "FILE");
         // A failed write becomes a script error that names the file as written in the script, not
         // the full path.
         if (!WinSysHeadlessWritePng(nullptr, PathIn(B, W[0]).c_str())) throw std::runtime_error("cannot write " + W[0]);
       }},
      {"grab",
       [](TWorkbench& B, const TWords& W) {
         Need(W, 2, "FILE WINDOW");
         // FILE comes first and the window's name second; only a windowed control has a handle to
         // capture.
         const WsHWND window = NamedAs<TWinControl>(B, W[1], "a window").Handle();
         if (!WinSysHeadlessWritePng(window, PathIn(B, W[0]).c_str())) throw std::runtime_error("cannot write " + W[0]);
       }},
      {"dump", [](TWorkbench& B, const TWords& W) { std::printf("%s\n", DumpJson(B, W.empty() ? "" : W[0]).c_str()); }},
      {"windows", [](TWorkbench& B, const TWords&) { std::printf("%s\n", WindowsJson(B).c_str()); }},
    };
    // The touch and gesture commands join the same map, so they are looked up like the others.
    AddTouchCommands(all);
    return all;
  }();
  return commands;
}
