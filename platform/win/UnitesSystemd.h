// The text of systemd unit files, as the service manager writes and reads them: values written as
// words that systemd's own splitting gives back whole (never a shell), and the "Clé=valeur" lines
// of a unit read back. Both the systemd manager and its in-process fake use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// AMot (UTF-8) between double quotes with "\" and "\"" escaped, "%" doubled (specifiers) and "$"
// doubled (variables), so that ExecStart= gives it back as one argument. Empty when the word holds
// a control character (a line break would start a new directive): such a word is refused.
std::optional<std::string> CiterMotUnite(std::string_view AMot);

// A free text (display name, description) for a value line: refused (empty optional) when it
// holds a control character or ends with a backslash (which would join the next line); "%" is
// doubled when ASpecificateurs (Description= expands them).
std::optional<std::string> ValeurLigneUnite(std::string_view ATexte, bool ASpecificateurs);

// The "Clé=valeur" lines of a unit file in order: blank lines, comments ("#", ";") and section
// headers skipped, blanks around the key and the value removed, a line without "=" ignored.
// Reads at most AMaxLignes lines (the rest is ignored).
std::vector<std::pair<std::string, std::string>> LireLignesUnite(std::string_view AContenu, size_t AMaxLignes = 4096);

// The words of a command value as systemd splits it: blanks separate, double or single quotes group,
// backslash escapes the next character inside double quotes and outside quotes, "%%" and "$$" give
// one character. Empty optional for an unterminated quote.
std::optional<std::vector<std::string>> DecouperMotsUnite(std::string_view AValeur);

}  // namespace orv
