// Reading an HTML document as a browser's lenient reader does (libxml2's HTML reader, without
// network access): the elements in document order, each with its attributes and its own text. The
// checks of the mail bodies the console writes use it to see what a reader of them would see.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

struct TypeElementHtml {
  std::string Nom;  // lower case
  std::vector<std::pair<std::string, std::string>> Attributs;
  // The text of its direct text children, joined.
  std::string Texte;
};

// False when no document came out of the text (AElements then empty). Texts are UTF-8.
bool LireElementsHtml(std::string_view AHtml, std::vector<TypeElementHtml>& AElements);

}  // namespace orv
