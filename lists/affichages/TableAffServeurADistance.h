// The data model of the remote-servers list: one row per server saved in the application's
// remote-servers list service, in the order of their names (case ignored, the user's locale)
// whatever the list's sort columns; the service is the only store and the rows are read again from
// it after each change. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "lists/tables/TableAff.h"

namespace orv {

struct TypeAffServeurADistance {
  uint32_t FValeurTri = 0;
  String Nom;
  String NomDomaine;
  uint16_t Port = 0;
  String Description;
  // The server's identifier in the list service; the table's key.
  String IdentifiantUnique;
};
ORV_ENREGISTREMENT(TypeAffServeurADistance, FValeurTri, Nom, NomDomaine, Port, Description, IdentifiantUnique);

class TTableAffServeurADistance : public TTableAff<TypeAffServeurADistance> {
public:
  explicit TTableAffServeurADistance(const Ref<IListeServeursAdministresADistance>& AListe);

  // Empties the rows, then one row per entry of the list service, shown by name.
  void Remplir();
  int32_t Nombre() const { return Table().NombreArticlesIndex(); }
  // The row shown at ALigne; raises ERangeError for a row that is not there.
  const TypeAffServeurADistance& Ligne(int32_t ALigne) const;
  // Column 1 the name, 2 the host, 3 the port in decimal, 4 the description; else empty.
  static String GetTexteColonne(const TypeAffServeurADistance& ALigne, int32_t AColonne);

  String GetTexteColonne(uint32_t, const TypeAffServeurADistance& AContenu, int32_t ACol) override {
    return GetTexteColonne(AContenu, ACol);
  }
  // A row's reference is its sort value.
  uint32_t GetNumeroRef(const TypeAffServeurADistance& AContenu) override { return AContenu.FValeurTri; }
  // By names whatever the sort columns; names equal but for case keep the list service's order.
  int32_t ComparerContenus(const TypeAffServeurADistance& AA, const TypeAffServeurADistance& AB) override;

private:
  Ref<IListeServeursAdministresADistance> FListe;
};

}  // namespace orv
