/*
 * Cuts a path at two indices, the start of the name and the dot of the extension, so that folder
 * plus name, or stem plus extension, gives back the whole path.
 */
#include "platform/rtl/Chemins.h"

namespace orv {

namespace {

// Index of the name's first character.
size_t DebutNom(StringView AChemin) {
  const size_t separateur = AChemin.rfind(u'/');
  return separateur == StringView::npos ? 0 : separateur + 1;
}

// Index of the extension's dot, or npos.
size_t PointExtension(StringView AChemin) {
  const size_t point = AChemin.rfind(u'.');
  // A dot before the name belongs to a folder: in "/a.d/b" the dot is at 2 and the name starts at
  // 5, so there is no extension.
  return point == StringView::npos || point < DebutNom(AChemin) ? StringView::npos : point;
}

}  // namespace

String DossierDuChemin(StringView AChemin) { return String(AChemin.substr(0, DebutNom(AChemin))); }

String NomDuChemin(StringView AChemin) { return String(AChemin.substr(DebutNom(AChemin))); }

String ExtensionDuChemin(StringView AChemin) {
  const size_t point = PointExtension(AChemin);
  return point == StringView::npos ? String() : String(AChemin.substr(point));
}

String CheminSansExtension(StringView AChemin) {
  const size_t point = PointExtension(AChemin);
  return String(point == StringView::npos ? AChemin : AChemin.substr(0, point));
}

}  // namespace orv
