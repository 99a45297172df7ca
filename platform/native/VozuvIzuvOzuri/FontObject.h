#pragma once
// The font object handed out by the cache: one face with its descriptor, shared by everybody who
// acquired the same file and descriptor, counted by them.

#include <memory>
#include <mutex>

#include "FontCacheAbi.h"
#include "FontFace.h"
#include "TextLayout.h"
#include "TextPainter.h"

class TFontCache;

class TFontObject final : public IFontObject {
 public:
  TFontObject(TFontCache& Owner, std::unique_ptr<TFontFace> Face);
  ~TFontObject() = default;

  void Release() override;
  void RenderText(TTextOperation* Operation) override;
  void GetMetrics(TFontMetrics* Metrics) override;

  int64_t GlyphCount() const { return Face->GlyphCount(); }
  int64_t GlyphBytes() const { return Face->GlyphBytes(); }

  // Kept by the cache under its own lock.
  int32_t References = 0;
  uint64_t LastReleased = 0;

 private:
  TFontCache& Owner;
  std::mutex Lock;  // one text operation at a time: the face and its glyph cache are not shared
  std::unique_ptr<TFontFace> Face;
  TLaidOutText Layout;  // reused between operations
  TLayoutScratch LayoutScratch;
  TPaintScratch Scratch;
};
