#pragma once
// One GNU gettext message catalogue (.mo), read for an explicit folder and language. Reading it
// never touches the process's locale or environment: the module lives in someone else's process.

#include <memory>
#include <string>

class TMessageCatalogue {
 public:
  // Reads Folder/<language>/LC_MESSAGES/<Domain>.mo. Language is "de", "de_DE" or "de_DE@euro";
  // like GNU gettext it tries "de_DE@euro", "de@euro", "de_DE", then "de". When no file is found
  // (or it is damaged) the catalogue is empty and every look-up answers none.
  TMessageCatalogue(const std::string& Folder, const std::string& Language, const std::string& Domain);
  ~TMessageCatalogue();
  TMessageCatalogue(const TMessageCatalogue&) = delete;
  TMessageCatalogue& operator=(const TMessageCatalogue&) = delete;

  // The file that was read, or empty when none was.
  const std::string& FilePath() const { return LoadedPath; }

  // The UTF-8 translation of Text, or null when the catalogue has none. The text lives as long
  // as the catalogue.
  const char* Find(const std::string& Text) const;
  // The form for Count of the plural message whose single form is Single, chosen by the
  // catalogue's own plural rule; null when the catalogue has none.
  const char* FindPlural(const std::string& Single, int Count) const;

 private:
  struct TReader;
  std::unique_ptr<TReader> Reader;
  std::string LoadedPath;
};
