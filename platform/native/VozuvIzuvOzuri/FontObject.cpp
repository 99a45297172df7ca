/*
 * Serves the font object's interface by forwarding to its face. A text operation lays out and
 * paints under the object's own lock, reusing the layout and scratch storage kept between calls.
 * Metrics are copied out as floats, and Release hands the object back to the cache that owns it.
 */
#include "FontObject.h"

#include <string>

#include "FontCache.h"
#include "TextPainter.h"

TFontObject::TFontObject(TFontCache& Owner, std::unique_ptr<TFontFace> Face) : Owner(Owner), Face(std::move(Face)) {}

void TFontObject::Release() { Owner.Release(this); }

void TFontObject::RenderText(TTextOperation* Operation) {
  if (Operation == nullptr) return;
  const int32_t Flags = Operation->Flags;
  // Either box flag asks for a report; drawing happens unless the operation is measure-only.
  const bool Report = (Flags & (QTF_ReportBox | QTF_ReportInkBox)) != 0;
  const bool Draw = (Flags & QTF_MeasureOnly) == 0;
  try {
    std::lock_guard Guard(Lock);
    TLayoutRequest Request;
    if (Operation->Text != nullptr) Request.Text = std::u16string_view(Operation->Text);
    Request.Rect = {Operation->Left, Operation->Top, Operation->Right, Operation->Bottom};
    Request.Flags = Flags;
    Request.XSpacing = Operation->XSpacing;
    Request.YSpacing = Operation->YSpacing;
    Request.MaxXSpacing = Operation->MaxXSpacing;
    // Nothing to draw and nothing to tell: the layout would be wasted.
    if (!Report && (!Draw || Operation->Opacity < 1)) return;
    LayoutText(*Face, Request, Layout, LayoutScratch);
    if (Draw)
      PaintText(*Face, Layout,
                {Operation->Pixels, Operation->Stride, Operation->ClipWidth, Operation->ClipHeight},
                Operation->Colour, Operation->Opacity, Scratch);
    // The reported box overwrites the operation's rectangle fields, which held the request
    // rectangle on entry.
    if (Report) {
      Operation->Left = Layout.Box.Left;
      Operation->Top = Layout.Box.Top;
      Operation->Right = Layout.Box.Right;
      Operation->Bottom = Layout.Box.Bottom;
    }
  } catch (...) {
    // Out of memory for a monstrous text: the operation draws what it drew and reports nothing.
  }
}

void TFontObject::GetMetrics(TFontMetrics* Metrics) {
  if (Metrics == nullptr) return;
  // The fields are copied in the order of the metrics structure, narrowed to float.
  const TFaceMetrics& M = Face->Metrics();
  *Metrics = {static_cast<float>(M.Ascent),          static_cast<float>(M.Descent),
              static_cast<float>(M.LineSpacing),     static_cast<float>(M.CapHeight),
              static_cast<float>(M.XHeight),         static_cast<float>(M.Em),
              static_cast<float>(M.UnderlinePosition), static_cast<float>(M.UnderlineThickness)};
}
