#pragma once

#include <map>
#include <string>

// Named text codes with on/off flags, replaced into chat and typed text. A name may hold several
// alternatives separated by ",", each standing for the same code.
class EmoticonTable {
public:
  // Replaces the table from entries "name|code|flag" joined by "&"; entries with another
  // number of fields are ignored. The first code of a repeated name stays, its last flag wins.
  // An entry whose code holds one of its own alternatives is refused with a log line: replacing
  // it would never end.
  void Parse(const std::string& text);

  // The flag stored under exactly this text; false when absent.
  bool IsEnabled(const std::string& name) const;

  // Replaces each alternative of every name (of enabled ones only, when onlyEnabled) by the
  // name's code, names in ascending order. After each replacement the search goes on one
  // character after its start, so the end of a code and the text after it can make a new
  // occurrence ("xy|ax" turns "xyy" into "aax"). Empty alternatives are skipped.
  std::string ReplaceInText(const std::string& text, bool onlyEnabled) const;

  // Removes every occurrence of each disabled alternative.
  std::string RemoveDisabled(const std::string& text) const;

private:
  std::map<std::string, std::string> m_codes;
  std::map<std::string, bool> m_enabled;
};

// The process-wide table, made empty on first use; the game fills it, text fields read it.
EmoticonTable& GetEmoticonTable();
