/*
 * Strips the accelerator markers from a caption, records the first marked character's offset in
 * Plain.Text and turns tabs into spaces.
 */
#include "TextPrefixes.h"

void StripPrefixes(std::u16string_view Caption, bool HonourPrefixes, TPlainText& Plain) {
  Plain.Text.clear();
  Plain.Accelerator = std::u16string::npos;
  Plain.Text.reserve(Caption.size());
  for (size_t Index = 0; Index < Caption.size(); ++Index) {
    char16_t Unit = Caption[Index];
    if (HonourPrefixes && Unit == u'&') {
      if (Index + 1 == Caption.size()) break;  // a trailing marker marks nothing
      if (Caption[Index + 1] == u'&') {
        ++Index;
      } else {
        // Only the first marker counts, and later ones are dropped.
        if (Plain.Accelerator == std::u16string::npos) Plain.Accelerator = Plain.Text.size();
        continue;
      }
    }
    Plain.Text.push_back(Unit == u'\t' ? u' ' : Unit);
  }
}
