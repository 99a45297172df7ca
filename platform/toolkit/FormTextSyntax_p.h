#pragma once
// The form text as a tree, before any component exists, and the two directions between it and
// text:
//
//   object Form1: TForm1
//     Caption = 'Caf'#233' ' +
//       'Stervane'
//     Font.Name = 'P_Small'
//     Anchors = [akLeft, akTop]
//     Lines = ('one' 'two')
//     DIB = {424D3A00}
//     OnClick = Form1Click
//     Partner = OtherModule.Knob1
//     object Knob1: TKnob
//     end
//   end
//
// Strings are UTF-8 between quotes ('' for a quote); #nnn adds the UTF-16 code unit nnn; +
// joins pieces across lines. Identifiers may be dotted paths. Comments are not part of it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/ClassInfo.h"

struct TFormValue {
  enum class TType { Integer, Float, String, Identifier, Set, List, Binary };
  TType Type = TType::Integer;
  int64_t Integer = 0;
  double Float = 0;
  std::u16string String;
  std::string Identifier;  // also a dotted path
  TSetValue Set;
  TStringsValue List;
  TBinaryValue Binary;
};

struct TFormProperty {
  std::string Path;  // "Caption", "Font.Name"
  TFormValue Value;
  int Line = 0;
};

struct TFormObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Throws EFormTextError naming Resource and the line for text that is not form text.
TFormObject ParseFormText(std::string_view Text, const std::string& Resource);

// The text of Root, indented by two spaces per level.
std::string PrintFormText(const TFormObject& Root);
