// TWinControl and the focus: the tab order of the windowed children, the tab stops of a whole
// tree, and the word passed to the parents when a control enters or the focus moves.

#include <algorithm>

#include "platform/toolkit/WinControl.h"

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list = FWinControls;
  // Equal numbers (form text that names some orders only) keep the order the children came in.
  std::stable_sort(list.begin(), list.end(),
                   [](const TWinControl* A, const TWinControl* B) { return A->FTabOrder < B->FTabOrder; });
  return list;
}

void TWinControl::RenumberTabs(const std::vector<TWinControl*>& Sequence) {
  for (size_t index = 0; index < Sequence.size(); ++index) Sequence[index]->FTabOrder = static_cast<int32_t>(index);
}

void TWinControl::SetTabOrder(int32_t Value) {
  // While form text is read the siblings may not all be there yet: the parent numbers them
  // once loaded.
  if (!Parent() || InState(csLoading)) {
    FTabOrder = Value;
    return;
  }
  std::vector<TWinControl*> sequence = Parent()->TabList();
  sequence.erase(std::find(sequence.begin(), sequence.end(), this));
  const auto place = std::clamp<size_t>(static_cast<size_t>(std::max(Value, 0)), 0, sequence.size());
  sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(place), this);
  Parent()->RenumberTabs(sequence);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* child : TabList()) {
    List.push_back(child);
    child->GetTabOrderList(List);
  }
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (; Control; Control = Control->Parent())
    if (Control == this) return true;
  return false;
}

bool TWinControl::ContainsFocus() const { return ContainsControl(FindControl(WsGetFocus())); }

void TWinControl::TellEntering(bool Self) {
  std::vector<TWinControl*> chain;
  for (TWinControl* control = Self ? this : Parent(); control; control = control->Parent()) chain.push_back(control);
  for (auto control = chain.rbegin(); control != chain.rend(); ++control) (*control)->Perform(CM_ENTERING);
}
