// A form and the focus inside it: its active control, Tab and Shift+Tab round its tab stops,
// and an embedded form that takes the focus when it is entered.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"

TForm* ParentFormOf(const TControl* Control) {
  for (TWinControl* parent = Control ? Control->Parent() : nullptr; parent; parent = parent->Parent())
    if (auto* form = dynamic_cast<TForm*>(parent)) return form;
  return nullptr;
}

void TForm::RememberActiveControl(TWinControl* Value) {
  FActiveControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TForm::SetActiveControl(TWinControl* Value) {
  RememberActiveControl(Value);
  if (!Value || InState(csLoading) || !HandleAllocated()) return;
  const bool active = Parent() ? ContainsFocus() : WsGetActiveWindow() == Handle();
  if (active && ContainsControl(Value) && Value->CanFocus()) Value->SetFocus();
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TForm::SelectNext(bool Forward) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return;
  const auto stops = [](const TWinControl* Control) { return Control->TabStop() && Control->CanFocus(); };
  // From the focused control's place (before the first, or after the last, when it is not in
  // the list) round to the next stop.
  const auto count = static_cast<std::ptrdiff_t>(list.size());
  const auto found = std::find(list.begin(), list.end(), Screen().ActiveControl());
  std::ptrdiff_t at = found != list.end() ? found - list.begin() : Forward ? -1 : count;
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    at = ((Forward ? at + 1 : at - 1) % count + count) % count;
    TWinControl* candidate = list[static_cast<size_t>(at)];
    if (!stops(candidate)) continue;
    candidate->SetFocus();
    return;
  }
}

void TForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key != WsVK_TAB || Parent() || (Shift & (WsMK_CONTROL | WsMK_ALT))) return;
  SelectNext(!(Shift & WsMK_SHIFT));
  Key = 0;
}
