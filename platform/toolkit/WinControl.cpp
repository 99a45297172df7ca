// TWinControl as a parent: the two child lists, alignment with margins and padding, anchors,
// scaling and the content extent.

#include "platform/toolkit/WinControl.h"

#include <algorithm>

namespace {

template <typename T>
void MoveInList(std::vector<T*>& List, T* Item, bool ToFront) {
  // Later entries are higher in the stacking, so ToFront moves Item to the end and otherwise to
  // the start; an unlisted Item changes nothing.
  auto found = std::find(List.begin(), List.end(), Item);
  if (found == List.end()) return;
  List.erase(found);
  if (ToFront)
    List.push_back(Item);
  else
    List.insert(List.begin(), Item);
}

}  // namespace

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FPadding(std::make_unique<TPadding>()) {
  // Any padding change aligns the children again.
  FPadding->OnChange = MakeEvent<&TWinControl::PaddingChanged>(this);
}

TWinControl::~TWinControl() {
  // A parent frees its children, topmost first; each leaves its owner as it goes.
  while (!FWinControls.empty()) FWinControls.back()->Free();
  while (!FControls.empty()) FControls.back()->Free();
  // The window handle is destroyed only after the children are freed, and before this control
  // leaves its own parent.
  DestroyHandle();
  SetParent(nullptr);
}

TControl* TWinControl::Controls(int Index) const {
  size_t index = static_cast<size_t>(Index);
  // Graphic children come first, then windowed ones: with 2 graphic and 3 windowed children, Index
  // 3 reads FWinControls[1]; an index past both lists makes at() throw std::out_of_range.
  if (index < FControls.size()) return FControls[index];
  return FWinControls.at(index - FControls.size());
}

void TWinControl::InsertControl(TControl* Control) {
  // Both notifications carry the child and 1 for an insertion; RemoveControl sends 0.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WsWPARAM>(Control), 1);
  if (auto* windowed = dynamic_cast<TWinControl*>(Control)) {
    // A new windowed child takes the last tab position, which equals its index in FWinControls.
    windowed->FTabOrder = static_cast<int32_t>(FWinControls.size());
    FWinControls.push_back(windowed);
    // Its window is created at once only when this parent already has a handle.
    if (FHandle) windowed->Handle();
  } else {
    FControls.push_back(Control);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WsWPARAM>(Control), 1);
  Control->RequestAlign();
  Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control) {
  // Pointers to the leaving child are dropped, so capture and hover tracking cannot refer to it
  // afterwards.
  if (FCaptureControl == Control) SetCaptureControl(nullptr);
  if (FMouseControl == Control) FMouseControl = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WsWPARAM>(Control), 0);
  // By address: a child leaving from its destructor is no longer of its own class.
  auto windowed = std::find_if(FWinControls.begin(), FWinControls.end(),
                               [&](TWinControl* Child) { return Child == Control; });
  if (windowed != FWinControls.end()) {
    (*windowed)->DestroyHandle();
    FWinControls.erase(windowed);
    // The remaining tab numbers close the gap, except while this parent is being destroyed.
    if (!InState(csDestroying)) RenumberTabs(TabList());
  } else {
    FControls.erase(std::find(FControls.begin(), FControls.end(), Control));
    // A graphic child is painted by its parent, so the area it covered has to be repainted.
    if (Control->Visible()) InvalidateRect(Control->BoundsRect());
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WsWPARAM>(Control), 0);
  Realign();
}

void TWinControl::BringToFront(TControl* Child) { Restack(Child, true); }

void TWinControl::SendToBack(TControl* Child) { Restack(Child, false); }

void TWinControl::Restack(TControl* Child, bool ToFront) {
  if (auto* windowed = dynamic_cast<TWinControl*>(Child)) {
    MoveInList(FWinControls, windowed, ToFront);
    ChildRestacked(Child);
    // Also moves the native window, so the window system's stacking matches the list.
    if (windowed->FHandle)
      WsSetWindowPos(windowed->FHandle, ToFront ? WsHWND_TOP : WsHWND_BOTTOM, 0, 0, 0, 0,
                     WsSWP_NOMOVE | WsSWP_NOSIZE | WsSWP_NOACTIVATE);
  } else {
    MoveInList(FControls, Child, ToFront);
    ChildRestacked(Child);
    Child->Invalidate();
  }
}

TControl* TWinControl::ControlAtPos(TPoint Point, bool AllowDisabled) const {
  TControl *pointed, *routed;
  ControlsAtPos(Point, pointed, routed);
  // With AllowDisabled the topmost hit is returned even if it is disabled; otherwise the topmost
  // enabled hit is returned.
  return AllowDisabled ? pointed : routed;
}

void TWinControl::ControlsAtPos(TPoint Point, TControl*& Pointed, TControl*& Routed) const {
  Pointed = Routed = nullptr;
  // Only graphic children are scanned, starting at the end of the list, which is the top.
  for (auto child = FControls.rbegin(); child != FControls.rend(); ++child) {
    TControl& control = **child;
    // Every move passes all children above the one it is for: test the stored bounds before
    // asking the child anything.
    if (!control.Visible() || !PtInRect(control.ClientArea(), {Point.X - control.Left(), Point.Y - control.Top()}))
      continue;
    // The child's own hit test must claim the point, given in the child's local coordinates.
    if (control.Perform(CM_HITTEST, 0, WsMAKELPARAM(Point.X - control.Left(), Point.Y - control.Top())) != WsHT_CLIENT)
      continue;
    if (!Pointed) Pointed = &control;
    // A disabled child does not end the scan, so an enabled child beneath it can still receive
    // input.
    if (control.Enabled()) {
      Routed = &control;
      return;
    }
  }
}

void TWinControl::PaddingChanged(void*) { Realign(); }

void TWinControl::EnableAlign() {
  // The level never drops below zero, so an unmatched call leaves it at zero.
  if (FAlignLevel > 0) --FAlignLevel;
  // A Realign requested while alignment was disabled runs once here.
  if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
  // Alignment is deferred while disabled, loading, being destroyed or already aligning;
  // FAlignPending records the request for a later EnableAlign.
  if (FAlignLevel > 0 || InState(csLoading) || InState(csDestroying) ||
      (ControlState() & csAligning)) {
    FAlignPending = true;
    return;
  }
  FAlignPending = false;
  SetControlState(ControlState() | csAligning);
  TRect client = GetClientRect();
  // The area handed out is the client rectangle shrunk by the padding.
  TRect area{client.Left + FPadding->Left(), client.Top + FPadding->Top(),
             client.Right - FPadding->Right(), client.Bottom - FPadding->Bottom()};
  AlignControls(nullptr, area);
  SetControlState(ControlState() & ~csAligning);
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  // Within one kind, the current positions keep the order (a higher alTop stays higher).
  auto position = [](const TControl* Control, TAlign Kind) {
    switch (Kind) {
      case alTop: return Control->Top();
      // Bottom and right kinds sort by their negated far edge, so the child nearest that edge is
      // placed first and takes it.
      case alBottom: return -(Control->Top() + Control->Height());
      case alLeft: return Control->Left();
      case alRight: return -(Control->Left() + Control->Width());
      default: return 0;
    }
  };
  std::vector<TControl*> children(FControls.begin(), FControls.end());
  children.insert(children.end(), FWinControls.begin(), FWinControls.end());
  // Kinds are placed in this order, each taking its space from Rect, and alClient children fill
  // what is left; with client 0,0,200,100, an alTop child of height 20 gets 0,0,200,20 and an
  // alClient child then gets 0,20,200,80.
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> aligned;
    for (TControl* child : children)
      if (child->Visible() && child->Align() == kind) aligned.push_back(child);
    // The sort is stable, so children at equal positions keep their list order.
    std::stable_sort(aligned.begin(), aligned.end(), [&](TControl* A, TControl* B) {
      return position(A, kind) < position(B, kind);
    });
    for (TControl* child : aligned) {
      TMargins none(0);
      // Margins count only for children that ask for them.
      const TMargins& m = child->AlignWithMargins() ? *child->Margins() : none;
      int32_t width = child->Width(), height = child->Height();
      // Clamped so that margins wider than the space give a size of zero rather than a negative
      // one.
      int32_t spanWidth = std::max(0, Rect.Width() - m.Left() - m.Right());
      int32_t spanHeight = std::max(0, Rect.Height() - m.Top() - m.Bottom());
      switch (kind) {
        case alTop:
          child->SetBounds(Rect.Left + m.Left(), Rect.Top + m.Top(), spanWidth, height);
          // The strip taken includes the child's top and bottom margins.
          Rect.Top += height + m.Top() + m.Bottom();
          break;
        case alBottom:
          child->SetBounds(Rect.Left + m.Left(), Rect.Bottom - m.Bottom() - height, spanWidth,
                           height);
          Rect.Bottom -= height + m.Top() + m.Bottom();
          break;
        case alLeft:
          child->SetBounds(Rect.Left + m.Left(), Rect.Top + m.Top(), width, spanHeight);
          Rect.Left += width + m.Left() + m.Right();
          break;
        case alRight:
          child->SetBounds(Rect.Right - m.Right() - width, Rect.Top + m.Top(), width, spanHeight);
          Rect.Right -= width + m.Left() + m.Right();
          break;
        default:
          // alClient children do not shrink Rect, so several of them overlap in the same
          // remainder.
          child->SetBounds(Rect.Left + m.Left(), Rect.Top + m.Top(), spanWidth, spanHeight);
          break;
      }
    }
  }
}

void TWinControl::AnchorChildren(int32_t OldClientWidth, int32_t OldClientHeight) {
  int32_t dx = ClientWidth() - OldClientWidth, dy = ClientHeight() - OldClientHeight;
  if (dx == 0 && dy == 0) return;
  // Anchored to both sides: stretches; to the far side only: moves; to neither: keeps its
  // centre.
  auto follow = [](int32_t& Position, int32_t& Size, bool Near, bool Far, int32_t Delta) {
    // Halving truncates toward zero, so when the client grows by 5 a child anchored on neither
    // side moves by 2.
    if (Near && Far)
      Size += Delta;
    else if (Far)
      Position += Delta;
    else if (!Near)
      Position += Delta / 2;
  };
  // Alignment is held off, so the moves below cause at most one realign, at EnableAlign.
  DisableAlign();
  for (int index = 0; index < ControlCount(); ++index) {
    TControl* child = Controls(index);
    // Aligned children are placed by alignment, and children anchored left and top keep their
    // place.
    if (child->Align() != alNone || child->Anchors() == (akLeft | akTop)) continue;
    int32_t left = child->Left(), top = child->Top();
    int32_t width = child->Width(), height = child->Height();
    TAnchors anchors = child->Anchors();
    follow(left, width, anchors & akLeft, anchors & akRight, dx);
    follow(top, height, anchors & akTop, anchors & akBottom, dy);
    // Sizes are clamped at zero when the client shrinks past them.
    child->SetBounds(left, top, std::max(0, width), std::max(0, height));
  }
  EnableAlign();
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The client size is read before the change, so the anchors see the difference.
  int32_t oldWidth = ClientWidth(), oldHeight = ClientHeight();
  bool resized = AWidth != Width() || AHeight != Height();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  SyncWindowBounds();
  // A pure move leaves the children where they are.
  if (!resized) return;
  if (!InState(csLoading)) AnchorChildren(oldWidth, oldHeight);
  Realign();
}

TRect TWinControl::ContentExtent() const {
  // With no visible scrolling child the result stays {MaxInt, MaxInt, 0, 0}, whose left edge
  // exceeds its right.
  TRect extent{MaxInt, MaxInt, 0, 0};
  bool any = false;
  for (int index = 0; index < ControlCount(); ++index) {
    const TControl* child = Controls(index);
    if (!child->Visible() || !child->ScrollsWithContent()) continue;
    TRect bounds = child->BoundsRect();
    if (!any) {
      // The first child seeds the extent, so its edges are never compared with the placeholder.
      extent = bounds;
      any = true;
      continue;
    }
    extent.Left = std::min(extent.Left, bounds.Left);
    extent.Top = std::min(extent.Top, bounds.Top);
    extent.Right = std::max(extent.Right, bounds.Right);
    extent.Bottom = std::max(extent.Bottom, bounds.Bottom);
  }
  return extent;
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
  // Children scale first, and alignment waits until this control and its padding are scaled too,
  // so the final realign sees the new sizes.
  DisableAlign();
  for (int index = 0; index < ControlCount(); ++index) Controls(index)->ChangeScale(M, D);
  FPadding->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
  EnableAlign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Alignment deferred during loading runs here, after the tab numbers are set.
  RenumberTabs(TabList());
  Realign();
}
