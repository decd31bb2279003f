#include "lists/affichages/TableAffOV_Utilisateurs.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/affichages/Chaines_TablesAff.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

namespace {

int32_t ComparerSansCasse(StringView AA, StringView AB) {
  int32_t r;
  ComparerTextesSansCasse(AA, AB, r);
  return r;
}

int32_t ComparerCles(const TypeTexteCleTri& AA, const TypeTexteCleTri& AB) {
  const int32_t c = AA.Cle.compare(AB.Cle);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keys are trusted as they were made when the column was last computed (a sort computes its
// columns first, and a changed row has its sort columns computed again): checking each text
// against its key on every comparison would cost what the keys save.
bool AvecCle(const TypeTexteCleTri& ACle, StringView ATexte) { return !ACle.Cle.empty() || ATexte.empty(); }

// An empty text has the empty key, which sorts first as the empty text does.
bool CleAJour(const TypeTexteCleTri& ACle, StringView ATexte) {
  return ACle.Texte == ATexte && (!ACle.Cle.empty() || ATexte.empty());
}

TypeTexteCleTri CalculerCle(StringView ATexte) {
  return {String(ATexte), ATexte.empty() ? std::string() : CleTriSansCasse(ATexte)};
}

StringView TexteRubrique(const TypeAffUtilisateur& AContenu, uint32_t ARubrique) {
  const String* texte = AContenu.Rubriques.Trouver(ARubrique);
  return texte != nullptr ? StringView(*texte) : StringView();
}

const TypeTexteCleTri* CleRubrique(const TypeAffUtilisateur& AContenu, uint32_t ARubrique, StringView ATexte) {
  const TypeTexteCleTri* cle = AContenu.ClesRubriques.Trouver(ARubrique);
  return cle != nullptr && CleAJour(*cle, ATexte) ? cle : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows

void TypeAffUtilisateur::InitLigneCumul(const TRequetesVisuFamilleBU& ARequetesVisuFamillesBU,
                                        const TypeEnsemble<uint32_t>& ARubriquesDeployees, uint32_t ANumeroRubrique) {
  FNiveauAff = NA_Rubrique;
  NumeroRubrique = ANumeroRubrique;
  FDeployee = ARubriquesDeployees.Contient(ANumeroRubrique);
  StrCumul = ANumeroRubrique == 0 ? String(RS_SansRubrique) : ARequetesVisuFamillesBU.NomSousFamille(ANumeroRubrique);
}

void TypeAffUtilisateur::MAJUtilisateur(const TXiUtilisateur& AXiUtilisateur,
                                        TXiIdSourceIdentifiant* AXiIdSourceIdentifiant,
                                        const TRequetesVisuUtilisateur* /*ARequetesVisuUtilisateurs*/) {
  AXiUtilisateur.LireUtilisateur(NumeroUtilisateur, Utilisateur);
  LoginUtilisateur = Utilisateur.SecretAuthentification.Login.ValeurEnClair();
  EstSuperviseur = NumeroUtilisateur != 0 && AXiUtilisateur.EstUtilisateurReserve(NumeroUtilisateur);
  const struct {
    TypeSrcIdentifiant Source;
    String TypeAffUtilisateur::*Champ;
  } identifiants[] = {{SI_Cas, &TypeAffUtilisateur::IdentifiantCas},
                      {SI_LDap, &TypeAffUtilisateur::IdentifiantLdap},
                      {SI_WsFed, &TypeAffUtilisateur::IdentifiantWsFed},
                      {SI_Saml, &TypeAffUtilisateur::IdentifiantSaml}};
  for (const auto& i : identifiants) {
    String& champ = this->*i.Champ;
    champ.clear();
    if (AXiIdSourceIdentifiant == nullptr) continue;
    TypeIdSourceIdentifiant* article = nullptr;
    if (AXiIdSourceIdentifiant->TrouverArticle(
            AXiIdSourceIdentifiant->NumeroIdSourceDUtilisateur(NumeroUtilisateur, i.Source), article))
      champ = article->Identifiant.ValeurEnClair();
  }
}

// ---------------------------------------------------------------------------
// Table

TTableAffUtilisateur::TTableAffUtilisateur()
    : TTableAff<TypeAffUtilisateur>(u"FValeurTri", u"FVisible", u"FChampParente", u"", u"FDeployee",
                                    {u"NumeroUtilisateur", u"NumeroRubrique"}),
      FIndexRubriques(Table().DeclarerIndex({u"FNiveauAff", u"NumeroRubrique"})) {}

uint32_t TTableAffUtilisateur::ArticleRubrique(uint32_t ANumeroRubrique) {
  TypeAffUtilisateur clef;
  clef.FNiveauAff = NA_Rubrique;
  clef.NumeroRubrique = ANumeroRubrique;
  return FIndexRubriques->Chercher(clef);
}

uint32_t TTableAffUtilisateur::ArticleUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique) {
  TypeAffUtilisateur clef;
  clef.NumeroUtilisateur = ANumeroUtilisateur;
  clef.NumeroRubrique = ANumeroRubrique;
  return FRechercheCle->Chercher(clef);
}

TNumerosArticles TTableAffUtilisateur::ArticlesUtilisateur(uint32_t ANumeroUtilisateur) {
  TypeAffUtilisateur clef;
  clef.NumeroUtilisateur = ANumeroUtilisateur;
  return FRechercheCle->ChercherTous(clef, 1);
}

int32_t TTableAffUtilisateur::ComparerColonne(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB,
                                              int32_t ACol) {
  if (AA.FNiveauAff != AB.FNiveauAff) return AA.FNiveauAff < AB.FNiveauAff ? -1 : 1;
  if (AA.FNiveauAff == NA_Rubrique) {
    if ((AA.NumeroRubrique == 0) != (AB.NumeroRubrique == 0)) return AA.NumeroRubrique == 0 ? 1 : -1;
    return ComparerSansCasse(AA.StrCumul, AB.StrCumul);
  }
  int32_t c = 0;
  if (ACol > cDerniereColonneUtilisateur) {
    // Keys read in place (a sort compares these many times); the texts when a key is missing.
    const uint32_t rubrique = FColonnesRubriques.ValeurOuZero(static_cast<uint32_t>(ACol));
    const TypeTexteCleTri* cleA = AA.ClesRubriques.Trouver(rubrique);
    const TypeTexteCleTri* cleB = AB.ClesRubriques.Trouver(rubrique);
    c = cleA != nullptr && cleB != nullptr
            ? ComparerCles(*cleA, *cleB)
            : ComparerSansCasse(TexteRubrique(AA, rubrique), TexteRubrique(AB, rubrique));
  } else if (ACol >= 0) {
    c = ComparerColonneUtilisateur(AA, AB, ACol);
  }
  if (c != 0) return c;
  return AvecCle(AA.CleLogin, AA.LoginUtilisateur) && AvecCle(AB.CleLogin, AB.LoginUtilisateur)
             ? ComparerCles(AA.CleLogin, AB.CleLogin)
             : ComparerSansCasse(AA.LoginUtilisateur, AB.LoginUtilisateur);
}

bool TTableAffUtilisateur::ColonneACalculer(const TypeAffUtilisateur& AContenu, int32_t ACol) {
  if (AContenu.FNiveauAff != NA_Utilisateur) return false;
  if (!CleAJour(AContenu.CleLogin, AContenu.LoginUtilisateur)) return true;
  if (ACol <= cDerniereColonneUtilisateur) return false;
  const uint32_t rubrique = FColonnesRubriques.ValeurOuZero(static_cast<uint32_t>(ACol));
  return CleRubrique(AContenu, rubrique, TexteRubrique(AContenu, rubrique)) == nullptr;
}

bool TTableAffUtilisateur::CalculerColonne(TypeAffUtilisateur& AContenu, int32_t ACol) {
  if (!ColonneACalculer(AContenu, ACol)) return false;
  if (!CleAJour(AContenu.CleLogin, AContenu.LoginUtilisateur))
    AContenu.CleLogin = CalculerCle(AContenu.LoginUtilisateur);
  if (ACol > cDerniereColonneUtilisateur) {
    const uint32_t rubrique = FColonnesRubriques.ValeurOuZero(static_cast<uint32_t>(ACol));
    AContenu.ClesRubriques.AjouterOuModifier(rubrique, CalculerCle(TexteRubrique(AContenu, rubrique)));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Look-ups

bool TryGetDroitGestionSecuriteUTI(Ref<IDroitGestionSecuriteUTI>& ADroits) {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(ADroits);
}

bool EstQuiUTI(const TObject* AObjet) { return AObjet != nullptr && AObjet->InheritsFrom(TQuiUTI::StaticClassType()); }

}  // namespace orv
