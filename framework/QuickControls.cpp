// The quick control classes: flags and style, fonts, the fade, hit tests, capture loss, the
// context-menu rule and dropped files.

#include "framework/QuickControls.h"

#include "framework/OpenMenuQueries.h"
#include "framework/QuickControls_p.h"
#include "framework/QuickTimers.h"
#include "framework/TouchTools.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Utf.h"

namespace {

// A path as a 260-character buffer holds it: 259 UTF-16 units, no half surrogate pair.
std::u16string DroppedPath(WsHDROP Drop, uint32_t Index) {
  // A null buffer asks only for the length, without the terminator; the buffer gets one more unit
  // for it, and resize drops it again.
  const uint32_t length = WsDragQueryFile(Drop, Index, nullptr, 0);
  std::string text(length + 1, '\0');
  WsDragQueryFile(Drop, Index, text.data(), length + 1);
  text.resize(length);
  std::u16string path = Utf8ToUtf16(text);
  constexpr size_t Capacity = 259;
  if (path.size() > Capacity) {
    size_t cut = Capacity;
    // When the last kept unit (index 258) is a high surrogate, its low half was cut away, so it
    // goes too and 258 units remain.
    if (path[cut - 1] >= 0xD800 && path[cut - 1] <= 0xDBFF) --cut;
    path.resize(cut);
  }
  return path;
}

}  // namespace

// ---- TQuickGraphicControl

TQuickGraphicControl::TQuickGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetCanvas(std::make_unique<TQuickControlCanvasEx>(this));
  Margins()->OnChange = MakeEvent<&TQuickGraphicControl::MarginsChanged>(this);
  // Runs the setter on the default flags to apply their control style and copy them to the canvas,
  // which must already exist.
  SetQuickFlags(FQuickFlags);
  UpdateClientRect();
}

TQuickGraphicControl::~TQuickGraphicControl() {
  UnregisterAnimObject(this);
  ForgetControl(this);
}

TQuickControlCanvasEx* TQuickGraphicControl::QuickCanvas() const {
  return static_cast<TQuickControlCanvasEx*>(Canvas());
}

void TQuickGraphicControl::SetQuickFlags(uint32_t Flags) {
  // XOR leaves the flags that differ; only a change among PaintListFlags makes the root's list
  // stale, and a control without a parent has no root to mark.
  const bool listChanges = (FQuickFlags ^ Flags) & PaintListFlags;
  FQuickFlags = Flags;
  if (listChanges && Parent()) InvalidatePaintList(Parent());
  SetControlStyle(StyleForFlags(ControlStyle(), Flags));
  QuickCanvas()->Flags = Flags;
}

void TQuickGraphicControl::SetNoFlicker(bool Value) { SetQuickFlags(WithFlag(FQuickFlags, qcNoFlicker, Value)); }

void TQuickGraphicControl::SetTransparent(bool Value) {
  SetQuickFlags(WithFlag(FQuickFlags, qcTransparent, Value));
}

void TQuickGraphicControl::SetSolid(bool Value) {
  SetQuickFlags(WithFlag(FQuickFlags, qcSolid, Value));
  // StyleForSolid runs after the flag update, so its result is the style that stays.
  SetControlStyle(StyleForSolid(ControlStyle(), Value));
}

void TQuickGraphicControl::SetPreciseHitTest(bool Value) {
  SetQuickFlags(WithFlag(FQuickFlags, qcPreciseHitTest, Value));
}

void TQuickGraphicControl::SetNoScroll(bool Value) { SetQuickFlags(WithFlag(FQuickFlags, qcNoScroll, Value)); }

void TQuickGraphicControl::SetHotMargins(bool Value) {
  SetQuickFlags(WithFlag(FQuickFlags, qcHotMargins, Value));
  // The hot-margins flag decides the client rectangle, so it is computed again.
  UpdateClientRect();
}

void TQuickGraphicControl::SetQuickFont(const TQuickFont& Font) { FQuickFont.Set(Font); }

void TQuickGraphicControl::SetShowDisabled(bool Value) { SetFadeShown(*this, FFade, Value); }

void TQuickGraphicControl::FadeStep() { StepFade(*this, FFade); }

void TQuickGraphicControl::SetPaintAlpha(int32_t Value) { StorePaintAlpha(*this, FPaintAlpha, Value); }

void TQuickGraphicControl::UpdateClientRect() {
  if (FQuickFlags & qcHotMargins) {
    const TMargins& m = *Margins();
    // Margins 4, 2, 4, 2 on a 100×20 control give the client area (-4, -2, 104, 22).
    SetClientArea({-m.Left(), -m.Top(), Width() + m.Right(), Height() + m.Bottom()});
  } else {
    SetClientArea({0, 0, Width(), Height()});
  }
}

void TQuickGraphicControl::MarginsChanged(void*) {
  UpdateClientRect();
  // With AlignWithMargins the margins take part in the parent's layout, so a change asks for a new
  // alignment.
  if (AlignWithMargins()) RequestAlign();
}

void TQuickGraphicControl::ChangeScale(int32_t M, int32_t D) {
  // The stored rectangle keeps its margins beyond the size, scaled with it.
  const TRect old = ClientArea();
  const int32_t oldWidth = Width(), oldHeight = Height();
  TGraphicControl::ChangeScale(M, D);
  FQuickFont.ChangeScale(M, D);
  // Right and bottom are kept as their overhang beyond the old size: right 104 on width 100 at
  // M=3, D=2 becomes 150 + 6 = 156.
  SetClientArea({MulDivRound(old.Left, M, D), MulDivRound(old.Top, M, D),
                 Width() + MulDivRound(old.Right - oldWidth, M, D),
                 Height() + MulDivRound(old.Bottom - oldHeight, M, D)});
}

void TQuickGraphicControl::SetParent(TWinControl* AParent) {
  TGraphicControl::SetParent(AParent);
  // The canvas takes the new parent's metrics only after the base class has set the parent.
  AdoptParentMetrics(*QuickCanvas(), AParent);
}

void TQuickGraphicControl::Loaded() {
  TGraphicControl::Loaded();
  // The font's own loading runs after the base, once the control's other loaded properties are in
  // place.
  FQuickFont.Loaded();
}

void TQuickGraphicControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_PAINT:
      // The paint message carries a context in WParam and a surface in LParam.
      PaintMessage(reinterpret_cast<WsHDC>(Message.WParam), reinterpret_cast<TDIB*>(Message.LParam));
      return;
    case CM_HITTEST:
      // A control without qcSolid answers nowhere, so it takes no mouse hits.
      Message.Result = (FQuickFlags & qcSolid) ? WsHT_CLIENT : WsHT_NOWHERE;
      return;
    case WsWM_RBUTTONDOWN:
      RememberRightPress(*this);
      break;
    case WsWM_CONTEXTMENU:
      // Only the control that took the right press shows a menu.
      if (ContextMenuControl() != this) {
        // Returns without the base handler, so this control shows no menu.
        Message.Result = 1;
        return;
      }
      break;
    case CM_BOUNDSCHANGED:
      UpdateClientRect();
      break;
    case CM_PARENTFONTCHANGED:
      // The base handles the message first, so the parent's font has been passed on before the
      // QuickFont copies the parent's.
      TGraphicControl::WndProc(Message);
      FQuickFont.TakeParent();
      return;
    case CM_PARENTTABLETOPTIONSCHANGED:
      TGraphicControl::WndProc(Message);
      DropGesturesForFlickKeys(*this);
      return;
    case CM_CURSORCHANGED:
      ShowNewCursor(*this);
      break;
    default:
      break;
  }
  TGraphicControl::WndProc(Message);
}

// ---- TQuickWinControl

TQuickWinControl::TQuickWinControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Applies the control style of the default flags; no quick canvas exists at this level.
  SetControlStyle(StyleForFlags(ControlStyle(), FQuickFlags));
}

TQuickWinControl::~TQuickWinControl() { ForgetControl(this); }

void TQuickWinControl::SetQuickFlags(uint32_t Flags) {
  const bool listChanges = (FQuickFlags ^ Flags) & PaintListFlags;
  FQuickFlags = Flags;
  // Any change among the paint-list flags marks the list of this window's root out of date.
  if (listChanges) InvalidatePaintList(this);
  SetControlStyle(StyleForFlags(ControlStyle(), Flags));
  UpdateWindowStyle();
}

void TQuickWinControl::UpdateWindowStyle() {
  // Computed before the handle check, so the mark is current even before a window exists.
  FTouchHitTesting = (ControlStyle() & csAcceptsControls) || (FQuickFlags & qcTouchTarget);
  if (!HandleAllocated()) return;
  const intptr_t style = WsGetWindowLongPtr(Handle(), WsGWL_STYLE);
  // A paint root draws its children itself and so does not clip them; every other quick window
  // clips them.
  const intptr_t wanted = (FQuickFlags & qcPaintRoot) ? style & ~intptr_t{WsWS_CLIPCHILDREN}
                                                       : style | WsWS_CLIPCHILDREN;
  // The style is written only when it differs.
  if (wanted != style) WsSetWindowLongPtr(Handle(), WsGWL_STYLE, wanted);
}

void TQuickWinControl::SetNoScroll(bool Value) { SetQuickFlags(WithFlag(FQuickFlags, qcNoScroll, Value)); }

void TQuickWinControl::SetSolid(bool Value) {
  SetQuickFlags(WithFlag(FQuickFlags, qcSolid, Value));
  SetControlStyle(StyleForSolid(ControlStyle(), Value));
}

void TQuickWinControl::SetNoFlicker(bool Value) { SetQuickFlags(WithFlag(FQuickFlags, qcNoFlicker, Value)); }

void TQuickWinControl::SetTransparent(bool Value) { SetQuickFlags(WithFlag(FQuickFlags, qcTransparent, Value)); }

void TQuickWinControl::SetQuickFont(const TQuickFont& Font) { FQuickFont.Set(Font); }

void TQuickWinControl::SetPaintAlphaField(int32_t Value) { StorePaintAlpha(*this, FPaintAlpha, Value); }

void TQuickWinControl::ChangeScale(int32_t M, int32_t D) {
  TWinControl::ChangeScale(M, D);
  FQuickFont.ChangeScale(M, D);
}

void TQuickWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  // UpdateWindowStyle returned early while no handle existed; now the new window gets its style.
  UpdateWindowStyle();
}

void TQuickWinControl::Loaded() {
  TWinControl::Loaded();
  FQuickFont.Loaded();
}

void TQuickWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // The guard's lifetime spans the whole base alignment.
  TAligningInRoot aligning(*this);
  TWinControl::AlignControls(AControl, Rect);
}

void TQuickWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_CAPTURECHANGED:
      // A press whose capture was taken away hears a release to end its drag with. A control
      // that let go itself (its button is up already) hears none: that would be a second one.
      if (MouseCaptureControl() != this && (ControlState() & csLButtonDown))
        Perform(WsWM_LBUTTONUP, 0, WsMAKELPARAM(-1, -1));
      break;
    case WsWM_ERASEBKGND:
      if (!(FQuickFlags & qcEraseBackground)) {
        // Result 1 reports the background as erased, so it is not filled before painting.
        Message.Result = 1;
        return;
      }
      break;
    case CM_PARENTFONTCHANGED:
      TWinControl::WndProc(Message);
      FQuickFont.TakeParent();
      return;
    case CM_PARENTTABLETOPTIONSCHANGED:
      TWinControl::WndProc(Message);
      DropGesturesForFlickKeys(*this);
      return;
    case WsWM_TOUCH:
      // The engine reads and closes the batch.
      TouchEngine().ProcessTouch(this, Message.WParam, Message.LParam);
      return;
    case WsWM_GESTURENOTIFY:
      // A nonzero mask is the answer and skips the base; zero falls through to the default
      // handling.
      if ((Message.Result = GesturesOffForOpenMenu(*this))) return;
      break;
    default:
      break;
  }
  // The root's list is rebuilt at its next use.
  if (ChangesWhoHidesWhat(Message.Msg)) InvalidatePaintList(this);
  TWinControl::WndProc(Message);
}

// ---- TQuickCustomControl

TQuickCustomControl::TQuickCustomControl(TComponent* AOwner)
    : TQuickWinControl(AOwner), FCanvas(std::make_unique<TQuickControlCanvasEx>(this)) {
  // The base constructor cannot reach this canvas, so the default flags are copied here.
  FCanvas->Flags = FQuickFlags;
}

TQuickCustomControl::~TQuickCustomControl() { UnregisterAnimObject(this); }

void TQuickCustomControl::SetQuickFlags(uint32_t Flags) {
  // The canvas copy is written first, so anything the base call sets off reads the new flags.
  FCanvas->Flags = Flags;
  TQuickWinControl::SetQuickFlags(Flags);
}

void TQuickCustomControl::SetShowDisabled(bool Value) { SetFadeShown(*this, FFade, Value); }

void TQuickCustomControl::FadeStep() { StepFade(*this, FFade); }

void TQuickCustomControl::Update() {
  TPoint offset;
  TWinControl* root = FindPaintRoot(this, offset);
  // A window drawn by a paint root has nothing of its own to update; the root's update draws it.
  if (root == this)
    TQuickWinControl::Update();
  else
    root->Update();
}

void TQuickCustomControl::SetParent(TWinControl* AParent) {
  TQuickWinControl::SetParent(AParent);
  AdoptParentMetrics(*FCanvas, AParent);
}

void TQuickCustomControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_NCHITTEST:
      // HTTRANSPARENT sends the mouse on to the window beneath, so a non-solid window takes no
      // hits.
      Message.Result = (FQuickFlags & qcSolid) ? WsHT_CLIENT : WsHT_TRANSPARENT;
      return;
    case WsWM_PAINT:
      // Same context and surface parameters as the windowless paint message.
      PaintQuickWindow(*this, reinterpret_cast<WsHDC>(Message.WParam), reinterpret_cast<TDIB*>(Message.LParam));
      return;
    default:
      break;
  }
  TQuickWinControl::WndProc(Message);
}

// ---- TExtraQuickCustomControl

TExtraQuickCustomControl::TExtraQuickCustomControl(TComponent* AOwner) : TQuickCustomControl(AOwner) {}

void TExtraQuickCustomControl::SetOnDropFiles(TOnDropFilesEvent Value) {
  const bool had = static_cast<bool>(FOnDropFiles);
  FOnDropFiles = Value;
  // Drop acceptance changes only when a handler appears or goes; without a handle, CreateWnd
  // applies it later.
  if (HandleAllocated() && had != static_cast<bool>(Value)) WsDragAcceptFiles(Handle(), static_cast<bool>(Value));
}

void TExtraQuickCustomControl::CreateWnd() {
  TQuickCustomControl::CreateWnd();
  // A window made again after a handler was set becomes a drop target again.
  if (FOnDropFiles) WsDragAcceptFiles(Handle(), true);
}

void TExtraQuickCustomControl::FilesDropped(TMessage& Message) {
  auto drop = reinterpret_cast<WsHDROP>(Message.WParam);
  // The drop is finished whatever the handler does.
  struct TFinish {
    WsHDROP Drop;
    ~TFinish() { WsDragFinish(Drop); }
  } finish{drop};
  Message.Result = 0;
  // Index 0xFFFFFFFF asks for the number of dropped files.
  const uint32_t count = WsDragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  // With no handler or no files nothing is reported, but the drop is still finished.
  if (!FOnDropFiles || count == 0) return;
  TFileList files;
  files.reserve(count);
  for (uint32_t index = 0; index < count; ++index) files.push_back(DroppedPath(drop, index));
  WsPOINT point{};
  WsDragQueryPoint(drop, &point);
  FOnDropFiles(files, TPoint{point.x, point.y});
}

void TExtraQuickCustomControl::WndProc(TMessage& Message) {
  if (Message.Msg == WsWM_DROPFILES) {
    FilesDropped(Message);
    return;
  }
  TQuickCustomControl::WndProc(Message);
}
