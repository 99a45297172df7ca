// The scene: read from its form text, scaled as a whole, and its paint lists in words.

#include "SceneModel.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Utf.h"

namespace {

// One line per entry, indented two spaces per nesting level. It descends into windowed quick
// children just as PaintOutlines does.
void DumpEntries(std::ostringstream& Out, const TQuickCustomControl& Window, int32_t Depth) {
  const TQuickPaintList* list = Window.QuickCanvas()->PaintList.get();
  if (!list) return;
  for (int32_t index = 0; index < list->Count(); ++index) {
    const TQuickPaintEntry& entry = list->Entry(index);
    const TRect& b = entry.Bounds;
    Out << std::string(static_cast<size_t>(Depth) * 2, ' ') << Utf16ToUtf8(entry.Control->Name()) << " kind "
        << entry.Kind << " offset " << entry.Offset.X << "," << entry.Offset.Y << " bounds " << b.Left << ","
        << b.Top << "," << b.Right << "," << b.Bottom << " region";
    // A null Region is printed as "region bounds", meaning the entry has only its Bounds.
    if (!entry.Region) {
      Out << " bounds";
    } else {
      // Counts the rectangles first, then fetches them into a buffer of that size.
      std::vector<WsRECT> rects(WsGetRegionRects(entry.Region, nullptr, 0));
      WsGetRegionRects(entry.Region, rects.data(), static_cast<uint32_t>(rects.size()));
      for (const WsRECT& r : rects) Out << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    Out << "\n";
    if (const auto* child = dynamic_cast<const TQuickCustomControl*>(entry.Control); child && (entry.Kind & peWindowed))
      DumpEntries(Out, *child, Depth + 1);
  }
}

}  // namespace

std::string ScaleText(double Scale) {
  char text[16];
  // %g drops trailing zeros, so scales 1, 1.5 and 2 print as "1", "1.5" and "2".
  std::snprintf(text, sizeof text, "%g", Scale);
  return text;
}

TScene::TScene() {
  // A static local, so the classes are registered once per process, before the first scene reads
  // its form text.
  static const bool registered = (RegisterSceneClasses(), true);
  (void)registered;
  FRoot = std::make_unique<TSceneRoot>(nullptr);
  // A root without form text fails construction.
  if (!ReadFormText(*FRoot)) throw std::logic_error("the scene has no form text");
}

TScene::~TScene() = default;

TControl& TScene::Control(const std::u16string& Name) const {
  // A missing name, or a component that is not a control, raises invalid_argument.
  if (auto* control = dynamic_cast<TControl*>(FRoot->FindComponent(Name))) return *control;
  throw std::invalid_argument("the scene has no control " + Utf16ToUtf8(Name));
}

void TScene::SetScale(double Scale) {
  // The scale becomes a PPI, so 1.5 gives 144. The display settings are applied even when the PPI
  // is unchanged.
  const int32_t ppi = static_cast<int32_t>(std::lround(96 * Scale));
  ApplyDisplaySettings(ppi, 0, 0, 0, 0);
  if (ppi == FPpi) return;
  // Every control moves and resizes at once: no list lookups until the tree is whole again.
  TQuickPaintList& list = *RootPaintList(FRoot.get());
  // Raised for the length of ChangeScale, while controls move and resize one by one.
  ++list.LockCount;
  FRoot->ChangeScale(ppi, FPpi);
  --list.LockCount;
  FPpi = ppi;
  // Once the tree is rescaled, the list is rebuilt and the whole root is repainted.
  InvalidatePaintList(FRoot.get());
  FRoot->Invalidate();
}

std::string TScene::DumpList() const {
  std::ostringstream out;
  DumpEntries(out, *FRoot, 0);
  return out.str();
}
