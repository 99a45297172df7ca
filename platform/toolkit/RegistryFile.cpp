/*
 * Turns the settings store's REGEDIT4 text into a map of keys to values, and back again.
 * ParseRegistryText splits the text into lines and checks the header. It hands every other line to
 * ParseLine, which reads it through a TLineReader as a key header or as a name=data pair for the
 * key named by the last header. FormatRegistryText writes the keys in map order and quotes through
 * AppendQuoted, which refuses the same control characters that the parser rejects.
 */
#include "platform/toolkit/RegistryFile_p.h"

#include "platform/toolkit/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Folds only ASCII capitals; other bytes, UTF-8 sequences included, compare as they are.
char FoldCase(char Letter) {
  return Letter >= 'A' && Letter <= 'Z' ? static_cast<char>(Letter - 'A' + 'a') : Letter;
}

// The four-iterator std::equal also requires equal lengths, so "ab" does not match "abc".
bool EqualFolded(std::string_view Left, std::string_view Right) {
  return std::equal(Left.begin(), Left.end(), Right.begin(), Right.end(),
                    [](char a, char b) { return FoldCase(a) == FoldCase(b); });
}

bool StartsWithFolded(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && EqualFolded(Text.substr(0, Prefix.size()), Prefix);
}

std::string_view Trim(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = Text.find_last_not_of(" \t");
  return Text.substr(first, last - first + 1);
}

// One line of the text being parsed; faults carry its number so a person can find them.
class TLineReader {
 public:
  TLineReader(std::string_view Line, size_t Number) : Line(Line), Number(Number) {}

  [[noreturn]] void Fail(const std::string& What) const {
    throw Exception("line " + std::to_string(Number) + ": " + What);
  }
  bool AtEnd() const { return Position == Line.size(); }
  char Peek() const { return AtEnd() ? '\0' : Line[Position]; }
  // Matches without regard to case, so "DWORD:" reads as "dword:"; on no match the position stays
  // where it was.
  bool Skip(std::string_view Text) {
    if (!StartsWithFolded(Line.substr(Position), Text)) return false;
    Position += Text.size();
    return true;
  }
  std::string_view Rest() const { return Line.substr(Position); }

  // A quoted string with "\\" and "\"" escapes; the reader stands on the opening quote.
  std::string QuotedString() {
    std::string result;
    // Steps over the opening quote; each pass reads one character, or two for an escape.
    ++Position;
    while (!AtEnd()) {
      const char letter = Line[Position++];
      if (letter == '"') return result;
      if (letter == '\\') {
        // A backslash as the line's last character leaves the loop and is reported as an
        // unterminated string.
        if (AtEnd()) break;
        const char escaped = Line[Position++];
        if (escaped != '\\' && escaped != '"') Fail(std::string("unknown escape \\") + escaped);
        result += escaped;
      } else {
        result += letter;
      }
    }
    Fail("unterminated string");
  }

 private:
  std::string_view Line;
  size_t Number;
  size_t Position = 0;
};

bool IsRootName(std::string_view Name) {
  for (const TRegistryRoot root : {TRegistryRoot::HKEY_CURRENT_USER,
                                   TRegistryRoot::HKEY_LOCAL_MACHINE}) {
    if (EqualFolded(Name, RegistryRootName(root))) return true;
  }
  return false;
}

std::string ParseKeyLine(TLineReader& Reader) {
  const std::string_view line = Reader.Rest();
  // Callers only pass lines that start with "[", so the line is never empty; "[" alone fails here
  // because its last character is not "]".
  if (line.back() != ']') Reader.Fail("unterminated key name");
  const std::string_view inside = line.substr(1, line.size() - 2);
  // Deleting keys by "[-Key]" is part of the format but has no meaning for a stored file.
  if (inside.starts_with('-')) Reader.Fail("key deletion is not supported");
  std::string path = NormalizeKeyPath(inside);
  // The first path segment must be a root name, in any case: "[hkey_current_user\Software]"
  // passes, while "[]" normalises to an empty path and fails.
  if (!IsRootName(std::string_view(path).substr(0, path.find('\\'))))
    Reader.Fail("unknown root key in [" + std::string(inside) + "]");
  return path;
}

TRegistryValue ParseValueData(TLineReader& Reader) {
  if (Reader.Peek() == '"') {
    std::string text = Reader.QuotedString();
    if (!Reader.AtEnd()) Reader.Fail("text after the string");
    return text;
  }
  if (Reader.Skip("dword:")) {
    const std::string_view digits = Reader.Rest();
    // Exactly eight digits, as the format writes them: a cut-off line must not pass for a value.
    uint32_t value = 0;
    const char* last = digits.data() + digits.size();
    // Eight hex digits always fit in 32 bits and either letter case is read, so "00000090" gives
    // 144, while "0000009" or "0000009g" is refused.
    const auto [end, error] = std::from_chars(digits.data(), last, value, 16);
    if (digits.size() != 8 || error != std::errc() || end != last)
      Reader.Fail("a dword needs eight hexadecimal digits");
    return value;
  }
  Reader.Fail("unsupported value type");
}

void ParseLine(std::string_view Line, size_t Number, TRegistryValues*& CurrentKey,
               TRegistryKeys& Keys) {
  TLineReader reader(Line, Number);
  // A header sets the key for the lines after it; a key listed twice in the text reaches the same
  // map entry, so its values merge.
  if (Line.front() == '[') {
    CurrentKey = &Keys[ParseKeyLine(reader)];
    return;
  }
  if (Line.front() != '"' && Line.front() != '@') reader.Fail("unexpected text");
  if (!CurrentKey) reader.Fail("value outside a key");
  // The default value is stored under the empty name. A name given twice in one key, in any case,
  // keeps the data read last.
  std::string name;
  if (Line.front() == '@')
    reader.Skip("@");
  else
    name = reader.QuotedString();
  // No space is allowed before "=": the line was trimmed only at its ends.
  if (!reader.Skip("=")) reader.Fail("missing \"=\" after the value name");
  (*CurrentKey)[name] = ParseValueData(reader);
}

// Tab passes because Trim treats it as blank and strings may hold it; every other byte below 0x20
// is refused, and bytes from 0x80 up pass.
bool IsControlCharacter(char Letter) {
  return static_cast<unsigned char>(Letter) < 0x20 && Letter != '\t';
}

// The file holds one value per line and has no escape for a line break or other control
// character, so such a name or text is refused rather than written into a file it would damage.
void CheckStorable(std::string_view Text) {
  if (std::any_of(Text.begin(), Text.end(), IsControlCharacter))
    throw Exception("\"" + std::string(Text) + "\" holds a control character");
}

// The inverse of QuotedString: only "\" and the quote gain a backslash.
void AppendQuoted(std::string& Text, std::string_view Value) {
  CheckStorable(Value);
  Text += '"';
  for (const char letter : Value) {
    if (letter == '\\' || letter == '"') Text += '\\';
    Text += letter;
  }
  Text += '"';
}

}  // namespace

bool TRegistryNameLess::operator()(std::string_view Left, std::string_view Right) const {
  return std::lexicographical_compare(Left.begin(), Left.end(), Right.begin(), Right.end(),
                                      [](char a, char b) { return FoldCase(a) < FoldCase(b); });
}

std::string_view RegistryRootName(TRegistryRoot Root) {
  return Root == TRegistryRoot::HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// Keeps only non-empty segments, joined by single separators: "\Software\\Korrin\" becomes
// "Software\Korrin". The loop runs until start passes the size, so that the last segment is taken.
std::string NormalizeKeyPath(std::string_view Path) {
  std::string result;
  size_t start = 0;
  while (start <= Path.size()) {
    const size_t end = std::min(Path.find('\\', start), Path.size());
    if (end > start) {
      if (!result.empty()) result += '\\';
      result += Path.substr(start, end - start);
    }
    start = end + 1;
  }
  return result;
}

bool RegistryKeyListed(const TRegistryKeys& Keys, std::string_view Path) {
  if (Keys.contains(Path)) return true;
  // Keys below Path sort together right after Path + "\".
  const std::string prefix = std::string(Path) + '\\';
  // The folded order keeps every key that starts with Path plus "\" in one run beginning at
  // lower_bound, so the first entry decides. The separator stops "Soft" from matching "Software".
  const auto below = Keys.lower_bound(prefix);
  return below != Keys.end() && StartsWithFolded(below->first, prefix);
}

TRegistryKeys ParseRegistryText(std::string_view Text) {
  if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
  TRegistryKeys keys;
  TRegistryValues* currentKey = nullptr;
  size_t number = 0;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(start, end - start);
    start = end + 1;
    ++number;
    // The carriage return of a CRLF line end goes before the control-character check, which would
    // otherwise reject it.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Binary junk shows up as control characters long before it breaks the syntax.
    if (std::any_of(line.begin(), line.end(), IsControlCharacter))
      throw Exception("line " + std::to_string(number) + ": control character");
    line = Trim(line);
    // The header is compared after trimming and in exact case; any other first line, a blank one
    // included, refuses the whole text.
    if (number == 1) {
      if (line != "REGEDIT4") throw Exception("the first line is not REGEDIT4");
      continue;
    }
    // Blank lines and ";" comments keep the current key for the lines that follow.
    if (line.empty() || line.front() == ';') continue;
    ParseLine(line, number, currentKey, keys);
  }
  // Any non-empty text yields at least one line, so only an empty text reaches this.
  if (number == 0) throw Exception("the file is empty");
  return keys;
}

std::string FormatRegistryText(const TRegistryKeys& Keys) {
  std::string text = "REGEDIT4\n";
  // Keys come out in folded map order. A key without values still gets its header, so it stays
  // listed.
  for (const auto& [path, values] : Keys) {
    CheckStorable(path);
    text += "\n[" + path + "]\n";
    for (const auto& [name, value] : values) {
      // An empty name is the default value, written as "@" the way ParseLine reads it back.
      if (name.empty())
        text += '@';
      else
        AppendQuoted(text, name);
      text += '=';
      if (const auto* string = std::get_if<std::string>(&value)) {
        AppendQuoted(text, *string);
      } else {
        char digits[16];
        // "dword:", eight digits and the terminator fit the buffer; the zero padding keeps the
        // parser's eight-digit rule, so 144 becomes "dword:00000090".
        std::snprintf(digits, sizeof digits, "dword:%08x", std::get<uint32_t>(value));
        text += digits;
      }
      text += '\n';
    }
  }
  return text;
}
