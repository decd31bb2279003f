/*
 * Rows are built in memory by Ajouter and stored in the base's table, as a tree or flat depending
 * on the constructor. Comparison, text and computation all select a field by column index. A row
 * added without groups has an empty text there until CalculerColonne fills it in.
 */
#include "lists/essais/TableAffUtilisateursEssai.h"

#include "platform/rtl/Format.h"

namespace orv {

namespace {

int32_t Signe(int32_t AValeur) { return AValeur < 0 ? -1 : AValeur > 0 ? 1 : 0; }

}  // namespace

// These strings name fields registered for TypeAffUtilisateurEssai, so renaming a field means
// changing it here too; an empty string leaves that tree role unbound.
TTableAffUtilisateursEssai::TTableAffUtilisateursEssai(bool AArbre)
    : TTableAff<TypeAffUtilisateurEssai>(u"FValeurTri", AArbre ? u"FEstVisible" : u"", AArbre ? u"NumeroPere" : u"",
                                         AArbre ? u"FEstDeployable" : u"", AArbre ? u"FEstDeploye" : u"", {u"Numero"}) {
}

uint32_t TTableAffUtilisateursEssai::Ajouter(uint32_t ANumero, StringView ANom, StringView APrenom, uint32_t APere,
                                             bool AGroupe, StringView AGroupes) {
  TypeAffUtilisateurEssai contenu;
  contenu.Numero = ANumero;
  contenu.Nom = String(ANom);
  contenu.Prenom = String(APrenom);
  contenu.Groupes = String(AGroupes);
  contenu.NumeroPere = APere;
  contenu.FEstDeployable = AGroupe;
  contenu.FEstDeploye = AGroupe;
  contenu.FEstVisible = true;
  return Table().AjouterArticle(&contenu);
}

int32_t TTableAffUtilisateursEssai::ComparerColonne(const TypeAffUtilisateurEssai& AA,
                                                    const TypeAffUtilisateurEssai& AB, int32_t ACol) {
  switch (ACol) {
    case cColNomEssai: return Signe(AA.Nom.compare(AB.Nom));
    case cColPrenomEssai: return Signe(AA.Prenom.compare(AB.Prenom));
    case cColGroupesEssai: return Signe(AA.Groupes.compare(AB.Groupes));
    // Column -1 and unknown columns order by number. The values are compared, not subtracted,
    // because unsigned 1 - 2 would wrap to a large positive value.
    default: return AA.Numero < AB.Numero ? -1 : AA.Numero > AB.Numero ? 1 : 0;
  }
}

String TTableAffUtilisateursEssai::GetTexteColonne(uint32_t, const TypeAffUtilisateurEssai& AContenu, int32_t ACol) {
  switch (ACol) {
    case cColNomEssai: return AContenu.Nom;
    case cColPrenomEssai: return AContenu.Prenom;
    case cColGroupesEssai: return AContenu.Groupes;
    default: return {};
  }
}

bool TTableAffUtilisateursEssai::ColonneACalculer(const TypeAffUtilisateurEssai& AContenu, int32_t ACol) {
  return ACol == cColGroupesEssai && AContenu.Groupes.empty();
}

bool TTableAffUtilisateursEssai::CalculerColonne(TypeAffUtilisateurEssai& AContenu, int32_t ACol) {
  // Groups already present, given or computed, are kept and not counted, so Calculs rises once per
  // row filled.
  if (!ColonneACalculer(AContenu, ACol)) return false;
  ++Calculs;
  // User 7 gets G1, since 7 % 3 is 1.
  AContenu.Groupes = u"G" + IntToStr(static_cast<int32_t>(AContenu.Numero % 3));
  return true;
}

}  // namespace orv
