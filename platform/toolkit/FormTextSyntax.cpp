/*
 * Converts form text to a TFormObject tree with a recursive-descent TParser, and prints such a
 * tree back as text. The parser keeps one read position and one line count, and the line count
 * also goes into every error message. Peek skips whitespace and counts newlines before each token;
 * number, string and identifier bodies are then read character by character, so spaces cannot
 * appear inside them. Printing escapes every string to ASCII and writes values in forms that the
 * parser reads back as the same value type.
 */
#include <charconv>
#include <cmath>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/FormTextSyntax_p.h"
#include "platform/toolkit/Utf.h"

namespace {

// Identifiers are ASCII letters, digits and underscores and never start with a digit.
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentPart(char c) { return IsIdentStart(c) || IsDigit(c); }
// Returns -1 for anything that is not a hex digit, which callers use to stop a scan or to reject
// input.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class TParser {
 public:
  TParser(std::string_view Text, const std::string& Resource) : FText(Text), FResource(Resource) {}

  TFormObject ParseRoot() {
    TFormObject root = ParseObject();
    SkipSpace();
    // The whole text must be exactly one object; anything other than whitespace after its "end"
    // fails.
    if (FPosition < FText.size()) Fail("text after the last \"end\"");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& What) const {
    throw EFormTextError(FResource + ", line " + std::to_string(FLine) + ": " + What);
  }

  // This is the only place FLine advances, so every newline the parser crosses must be crossed as
  // whitespace. A quoted piece cannot hold a newline.
  void SkipSpace() {
    while (FPosition < FText.size()) {
      char c = FText[FPosition];
      if (c == '\n') ++FLine;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++FPosition;
    }
  }
  // At the end of the text this returns '\0', which no rule accepts, so truncated text fails with
  // the caller's own message.
  char Peek() {
    SkipSpace();
    return FPosition < FText.size() ? FText[FPosition] : '\0';
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("\"") + c + "\" expected");
    ++FPosition;
  }
  std::string Identifier() {
    if (!IsIdentStart(Peek())) Fail("identifier expected");
    size_t start = FPosition;
    while (FPosition < FText.size() && IsIdentPart(FText[FPosition])) ++FPosition;
    return std::string(FText.substr(start, FPosition - start));
  }
  // Identifiers joined by dots.
  std::string Path() {
    // A dot must touch the identifier before it. A space after the dot is skipped by Identifier's
    // Peek, so "Font. Name" reads as "Font.Name" but "Font .Name" stops the path after "Font".
    std::string path = Identifier();
    while (FPosition < FText.size() && FText[FPosition] == '.') {
      ++FPosition;
      path += '.';
      path += Identifier();
    }
    return path;
  }

  TFormObject ParseObject() {
    TFormObject object;
    if (Identifier() != "object") Fail("\"object\" expected");
    // Identifier never crosses a line after the keyword, so this is the line of "object" itself.
    object.Line = FLine;
    if (Peek() != ':') object.Name = Identifier();
    Expect(':');
    object.ClassName = Identifier();
    for (;;) {
      if (Peek() == '\0') Fail("\"end\" expected");
      size_t mark = FPosition;
      int markLine = FLine;
      // Because "end" and "object" are checked after Path has read them, neither word can be used
      // as a property path.
      std::string word = Path();
      if (word == "end") return object;
      if (word == "object") {
        // Rewinds the position and the line count so that the nested ParseObject reads the
        // "object" keyword again.
        FPosition = mark;
        FLine = markLine;
        object.Children.push_back(ParseObject());
        continue;
      }
      TFormProperty property;
      property.Path = std::move(word);
      property.Line = FLine;
      Expect('=');
      property.Value = ParseValue();
      object.Properties.push_back(std::move(property));
    }
  }

  TFormValue ParseValue() {
    TFormValue value;
    char c = Peek();
    // The first character picks the value type: a quote or # starts a string, '-', '$' or a digit
    // starts a number, a letter starts an identifier, and [, ( and { start a set, a list and
    // binary data.
    if (c == '\'' || c == '#') {
      value.Type = TFormValue::TType::String;
      value.String = ParseString();
    } else if (c == '-' || c == '$' || IsDigit(c)) {
      ParseNumber(value);
    } else if (IsIdentStart(c)) {
      value.Type = TFormValue::TType::Identifier;
      value.Identifier = Path();
    } else if (c == '[') {
      value.Type = TFormValue::TType::Set;
      ++FPosition;
      // [] gives an empty set. A comma not followed by an identifier fails with "identifier
      // expected".
      if (Peek() != ']') {
        value.Set.push_back(Identifier());
        while (Peek() == ',') {
          ++FPosition;
          value.Set.push_back(Identifier());
        }
      }
      Expect(']');
    } else if (c == '(') {
      value.Type = TFormValue::TType::List;
      ++FPosition;
      // List items need no separator. At the end of the text Peek returns '\0', so a missing ")"
      // is reported as "string expected in a list".
      while (Peek() != ')') {
        if (Peek() != '\'' && Peek() != '#') Fail("string expected in a list");
        value.List.push_back(ParseString());
      }
      ++FPosition;
    } else if (c == '{') {
      value.Type = TFormValue::TType::Binary;
      ++FPosition;
      // Peek skips whitespace between pairs but not inside one, so "{0A 1F}" reads bytes 10 and
      // 31, while "{0 A}" fails.
      while (Peek() != '}') {
        if (FPosition >= FText.size()) Fail("\"}\" expected");
        int high = HexDigit(FText[FPosition]);
        int low = FPosition + 1 < FText.size() ? HexDigit(FText[FPosition + 1]) : -1;
        if (high < 0 || low < 0) Fail("pairs of hexadecimal digits expected");
        value.Binary.push_back(static_cast<uint8_t>(high * 16 + low));
        FPosition += 2;
      }
      ++FPosition;
    } else {
      Fail("property value expected");
    }
    return value;
  }

  // Quoted pieces and #nnn code units written next to each other, or joined by "+" across
  // spaces and lines.
  std::u16string ParseString() {
    std::u16string text;
    // Only the leading space is skipped here. Pieces after that must touch, or be joined by '+'.
    // In a list, 'a' #66 with a space between becomes two items, because the loop sees the space,
    // finds no '+' and returns "a".
    Peek();
    for (;;) {
      char c = FPosition < FText.size() ? FText[FPosition] : '\0';
      if (c == '\'') {
        text += Utf8ToUtf16(QuotedPiece());
      } else if (c == '#') {
        text += CodePiece();
      } else if (Peek() == '+') {
        ++FPosition;
        // The piece after '+' is not consumed here; the next pass of the loop reads it, since Peek
        // has already moved to it.
        if (Peek() != '\'' && Peek() != '#') Fail("string expected after \"+\"");
      } else {
        return text;
      }
    }
  }

  // The bytes between the quotes are kept as they are and converted from UTF-8 by ParseString.
  // Failing when a newline comes before the closing quote stops a quote from spanning lines.
  std::string QuotedPiece() {
    ++FPosition;
    std::string piece;
    for (;;) {
      size_t quote = FText.find('\'', FPosition);
      size_t lineEnd = FText.find('\n', FPosition);
      if (quote == std::string_view::npos || lineEnd < quote) Fail("unterminated string");
      piece.append(FText.substr(FPosition, quote - FPosition));
      FPosition = quote + 1;
      // A doubled quote stands for one.
      if (FPosition >= FText.size() || FText[FPosition] != '\'') return piece;
      piece += '\'';
      ++FPosition;
    }
  }

  char16_t CodePiece() {
    size_t start = ++FPosition;
    while (FPosition < FText.size() && IsDigit(FText[FPosition])) ++FPosition;
    unsigned code = 0;
    auto [end, error] = std::from_chars(FText.data() + start, FText.data() + FPosition, code);
    // A bare "#" with no digits fails through start == FPosition. A value too large for unsigned
    // fails through from_chars' error. #233 gives code unit 233.
    if (error != std::errc() || start == FPosition || code > 0xFFFF)
      Fail("character code from 0 to 65535 expected after #");
    return static_cast<char16_t>(code);
  }

  void ParseNumber(TFormValue& Value) {
    size_t start = FPosition;
    // The sign stays inside the decimal text, which from_chars accepts. For hex numbers the sign
    // is applied by hand: -$10 gives 0 - 16 = -16.
    bool negative = FText[FPosition] == '-';
    if (negative) ++FPosition;
    if (FPosition < FText.size() && FText[FPosition] == '$') {
      ++FPosition;
      size_t digits = FPosition;
      while (FPosition < FText.size() && HexDigit(FText[FPosition]) >= 0) ++FPosition;
      uint64_t magnitude = 0;
      auto [end, error] =
          std::from_chars(FText.data() + digits, FText.data() + FPosition, magnitude, 16);
      if (error != std::errc() || digits == FPosition) Fail("hexadecimal number expected");
      Value.Type = TFormValue::TType::Integer;
      Value.Integer = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
      return;
    }
    // The scan takes digits, dots, e/E, and a sign only right after e/E, so "1.5e-3" is taken
    // whole. Checking FPosition - 1 is reached only after the first character has failed the digit
    // test, and that first character is then a '-' at start.
    while (FPosition < FText.size() &&
           (IsDigit(FText[FPosition]) || FText[FPosition] == '.' || FText[FPosition] == 'e' ||
            FText[FPosition] == 'E' ||
            ((FText[FPosition] == '-' || FText[FPosition] == '+') &&
             (FText[FPosition - 1] == 'e' || FText[FPosition - 1] == 'E'))))
      ++FPosition;
    std::string_view number = FText.substr(start, FPosition - start);
    // The presence of '.', 'e' or 'E' picks the type: "2" is Integer and "2.0" is Float. Requiring
    // every scanned character to be used rejects text such as "1.2.3". An integer out of int64
    // range also fails.
    if (number.find_first_of(".eE") == std::string_view::npos) {
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), Value.Integer);
      if (error != std::errc() || end != number.data() + number.size()) Fail("bad number");
      Value.Type = TFormValue::TType::Integer;
    } else {
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), Value.Float);
      if (error != std::errc() || end != number.data() + number.size()) Fail("bad number");
      Value.Type = TFormValue::TType::Float;
    }
  }

  // A view and a reference: the parser must not outlive the text or the resource name, and
  // ParseFormText uses it within a single expression.
  std::string_view FText;
  const std::string& FResource;
  size_t FPosition = 0;
  int FLine = 1;
};

// Printable ASCII from 32 to 126, without the quote, which PrintString doubles separately.
bool IsPlain(char16_t c) { return c >= 32 && c < 127 && c != u'\''; }

// Quoted runs of plain characters, #nnn for everything else, so the text stays ASCII.
void PrintString(std::string& Out, const std::u16string& Text) {
  // Without this an empty string would print nothing, and the parser would find no property value.
  if (Text.empty()) {
    Out += "''";
    return;
  }
  bool quoted = false;
  for (char16_t c : Text) {
    // Quotes stay inside a quoted run and are doubled, the form QuotedPiece reads back. For
    // example, u"it's é" prints as 'it''s '#233.
    if (c == u'\'' || IsPlain(c)) {
      if (!quoted) Out += '\'';
      quoted = true;
      Out += static_cast<char>(c);
      if (c == u'\'') Out += '\'';
    } else {
      if (quoted) Out += '\'';
      quoted = false;
      // Every other code unit is written as a decimal #n, one unit at a time, so a surrogate pair
      // becomes two codes. Because #n touches the quoted run around it, ParseString joins the
      // pieces again.
      Out += '#' + std::to_string(static_cast<unsigned>(c));
    }
  }
  if (quoted) Out += '\'';
}

void PrintValue(std::string& Out, const TFormValue& Value, const std::string& Indent) {
  switch (Value.Type) {
    case TFormValue::TType::Integer:
      Out += std::to_string(Value.Integer);
      break;
    case TFormValue::TType::Float: {
      char buffer[32];
      // The shortest text that reads back as the same double. Since 2.0 prints as "2", ".0" is
      // added so that the parser's '.' test makes it a Float again.
      auto end = std::to_chars(buffer, buffer + sizeof buffer, Value.Float).ptr;
      std::string number(buffer, end);
      // A float keeps a point or an exponent, so it reads back as one.
      if (number.find_first_of(".e") == std::string::npos && std::isfinite(Value.Float))
        number += ".0";
      Out += number;
      break;
    }
    case TFormValue::TType::String:
      PrintString(Out, Value.String);
      break;
    case TFormValue::TType::Identifier:
      Out += Value.Identifier;
      break;
    case TFormValue::TType::Set:
      Out += '[';
      for (size_t index = 0; index < Value.Set.size(); ++index)
        Out += (index ? ", " : "") + Value.Set[index];
      Out += ']';
      break;
    case TFormValue::TType::List:
      Out += '(';
      for (const std::u16string& item : Value.List) {
        // Each item goes on its own line, indented one level deeper than the property. The parser
        // needs no separator between items.
        Out += "\n" + Indent + "  ";
        PrintString(Out, item);
      }
      Out += ')';
      break;
    case TFormValue::TType::Binary: {
      static const char digits[] = "0123456789ABCDEF";
      Out += '{';
      for (size_t index = 0; index < Value.Binary.size(); ++index) {
        // 32 bytes, or 64 hex digits, per line. The line break comes before the first byte, so
        // empty data prints as "{}".
        if (index % 32 == 0) Out += "\n" + Indent + "  ";
        Out += digits[Value.Binary[index] >> 4];
        Out += digits[Value.Binary[index] & 15];
      }
      Out += '}';
      break;
    }
  }
}

void PrintObject(std::string& Out, const TFormObject& Object, const std::string& Indent) {
  // An empty name prints "object : TClass", which the parser reads back as an unnamed object
  // because it finds ':' where a name would be.
  Out += Indent + "object " + Object.Name + (Object.Name.empty() ? ": " : ": ") + Object.ClassName + "\n";
  std::string inner = Indent + "  ";
  // Properties come before children, the same order in which ParseObject stores them, so a parse
  // of the printed text gives the same tree.
  for (const TFormProperty& property : Object.Properties) {
    Out += inner + property.Path + " = ";
    PrintValue(Out, property.Value, inner);
    Out += '\n';
  }
  for (const TFormObject& child : Object.Children) PrintObject(Out, child, inner);
  Out += Indent + "end\n";
}

}  // namespace

TFormObject ParseFormText(std::string_view Text, const std::string& Resource) {
  return TParser(Text, Resource).ParseRoot();
}

// The root is unindented; PrintObject adds two spaces for each level below it.
std::string PrintFormText(const TFormObject& Root) {
  std::string text;
  PrintObject(text, Root, "");
  return text;
}
