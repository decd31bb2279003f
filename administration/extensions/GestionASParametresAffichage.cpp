#include "administration/extensions/GestionASParametresAffichage.h"

#include <vector>

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Format.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

namespace {

constexpr int32_t kVersionSections = 1;
constexpr StringView kDPI = u"DPI";
constexpr StringView kColonneTri = u"ColonneTri";
constexpr StringView kListeColonnes = u"ListeColonnes";
constexpr StringView kRang = u"Rang";
constexpr StringView kVisibilite = u"Visibilite";
constexpr StringView kLargeur = u"Largeur";
constexpr StringView kIdentFamilleUtiCumul = u"IdentFamilleUtiCumul";
constexpr StringView kIdentFamilleUtiCourante = u"IdentFamilleUtiCourante";
constexpr StringView kFamilleAvecCumul = u"FamilleAvecCumul";
// The family columns' XML name and layout key are the family column's key followed by the ident,
// the layout key with a slash between them.
constexpr char16_t kSeparateurCleFamille = u'/';

// The first child element named ANom. Names are matched as they are, never as a path: reading the
// settings walks the file's few elements instead of compiling a query per value.
Ref<IDOMNode> EnfantNomme(const Ref<IDOMNode>& ANoeud, StringView ANom) {
  if (!ANoeud) return nullptr;
  for (Ref<IDOMNode> enfant = ANoeud->firstChild(); enfant; enfant = enfant->nextSibling())
    if (enfant->nodeType() == ELEMENT_NODE && enfant->nodeName() == ANom) return enfant;
  return nullptr;
}

// The first text of the first AEnfant of ANoeud; false when it has none.
bool TexteEnfant(const Ref<IDOMNode>& ANoeud, StringView AEnfant, String& ATexte) {
  const Ref<IDOMNode> element = EnfantNomme(ANoeud, AEnfant);
  if (!element) return false;
  for (Ref<IDOMNode> texte = element->firstChild(); texte; texte = texte->nextSibling())
    if (texte->nodeType() == TEXT_NODE || texte->nodeType() == CDATA_SECTION_NODE) {
      ATexte = texte->nodeValue();
      return true;
    }
  return false;
}

bool EntierEnfant(const Ref<IDOMNode>& ANoeud, StringView AEnfant, int32_t& AValeur) {
  String texte;
  return TexteEnfant(ANoeud, AEnfant, texte) && TryStrToInt(texte, AValeur);
}

// The section's DPI; 0 when it has none, or one that does not read or is not above 0 (widths are
// divided by it).
int32_t DPISection(const Ref<IDOMNode>& ASection) {
  int32_t dpi = 0;
  if (!EntierEnfant(ASection, kDPI, dpi) || dpi <= 0) return 0;
  return dpi;
}

// Replaces every copy of the section by a new empty one: a file where it was written twice must
// not keep an older copy that the next load would read first.
Ref<IDOMNode> RecreerSection(IPersistanceParametresApplicatif& APersistance, StringView ANom) {
  const Ref<IDOMElement> racine = APersistance.GetNodeRoot();
  while (const Ref<IDOMNode> ancienne = EnfantNomme(racine, ANom)) racine->removeChild(ancienne);
  return APersistance.AjouterNoeud(ANom, kVersionSections, true);
}

// A column of a list as the file and the layout name it.
struct TypeColonneLue {
  String NomXml;
  String Cle;
  int32_t LargeurDefaut;
  bool MarqueTri;
};

// The users list's columns in column order: the 25 fixed ones, then one per family of users of the
// loaded base. AColonneTri and AIdentTri: the sort column read from the file.
std::vector<TypeColonneLue> ColonnesListeUtilisateurs(IGestionBaseUtilisateurs* AGestionBase, uint32_t AColonneTri,
                                                      uint32_t AIdentTri) {
  std::vector<TypeColonneLue> colonnes;
  for (TypeColonneUtilisateurs c = 0; c <= kColonneUtilisateursDerniere; ++c) {
    const String cle = CleColonneUtilisateurs(c);
    colonnes.push_back({cle, cle, LargeurColonneUtilisateurs(c), AIdentTri == 0 && AColonneTri == c});
  }
  if (TXiFamilleBU* familles = TParametresListeUtilisateurs::FamillesChargees(AGestionBase)) {
    const String cleFamille = CleColonneUtilisateurs(kColonneUtilisateursFamille);
    for (uint32_t numero : familles->NumerosFamillesDeGenre(GFBU_Utilisateur)) {
      const uint32_t ident = familles->IdentDeNumero(numero);
      const String texteIdent = UIntToStr(ident);
      colonnes.push_back({cleFamille + texteIdent, cleFamille + kSeparateurCleFamille + texteIdent,
                          LargeurColonneUtilisateurs(kColonneUtilisateursFamille),
                          AColonneTri == kColonneUtilisateursFamille && AIdentTri == ident});
    }
  }
  return colonnes;
}

// Reads one column of the file into the layout; nothing when the file does not have it.
void LireColonne(TImplPersistanceColonnes& AColonnes, const Ref<IDOMNode>& AListeColonnes, int32_t ADPIFichier,
                 int32_t ADPI, const TypeColonneLue& AColonne) {
  const Ref<IDOMNode> noeud = EnfantNomme(AListeColonnes, AColonne.NomXml);
  if (!noeud) return;
  int32_t rang = 0;
  if (!EntierEnfant(noeud, kRang, rang)) rang = 0;
  AColonnes.SetRang(AColonne.Cle, rang);

  // A value that does not read counts as absent: a hand-edited or damaged file must not keep the
  // list from opening at every attempt.
  String texte;
  bool visible = true;
  if (!TexteEnfant(noeud, kVisibilite, texte) || !TryStrToBool(texte, visible)) visible = true;
  AColonnes.SetVisible(AColonne.Cle, visible);

  int32_t largeur = 0;
  if (ADPIFichier > 0 && EntierEnfant(noeud, kLargeur, largeur))
    largeur = TImplPersistanceColonnes::ConvertirLargeur(largeur, ADPIFichier, ADPI);
  else
    largeur = TImplPersistanceColonnes::ConvertirLargeur(AColonne.LargeurDefaut, kDPIReferenceColonnes, ADPI);
  AColonnes.SetLargeur(AColonne.Cle, largeur, ADPI);

  AColonnes.SetTri(AColonne.Cle, AColonne.MarqueTri ? 1 : 0);
}

// One column's element, with the values the layout has.
void EcrireColonne(TImplPersistanceColonnes& AColonnes, const Ref<IDOMNode>& AListeColonnes, int32_t ADPI,
                   StringView ANomXml, StringView ACle) {
  const Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(AListeColonnes, ANomXml);
  int32_t rang = 0;
  if (AColonnes.GetRang(ACle, rang)) TXMLUtils::AjouterNoeudTexte(element, kRang, IntToStr(rang));
  bool visible = true;
  if (AColonnes.GetVisible(ACle, visible)) TXMLUtils::AjouterNoeudTexte(element, kVisibilite, BoolToStr(visible));
  int32_t largeur = 0;
  if (AColonnes.GetLargeur(ACle, ADPI, largeur)) TXMLUtils::AjouterNoeudTexte(element, kLargeur, IntToStr(largeur));
}

}  // namespace

// ---- TPersonnalisationsUtilisateurASOV

void TPersonnalisationsUtilisateurASOV::Declarer() {
  DeclarerPUMultiple(TPUSerialisationColonnes::StaticClassType(), {},
                     Ref<IInstanciateurPU>(orv::Creer<TInstanciateurPUSerialisationColonnes>().get()));
}

// ---- TGestionASParametresAffichage

TGestionASParametresAffichage* TGestionASParametresAffichage::Creer(
    TEntiteAdministrable& AEntite, const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs,
    const Ref<IPersistanceParametresApplicatif>& APersistance, TSourceDPI ASourceDPI,
    const Ref<IColonnesListeSauvegardes>& AColonnesSauvegardes) {
  std::unique_ptr<TGestionASParametresAffichage> objet = CreerPossede<TGestionASParametresAffichage>(
      &AEntite, AGestionBaseUtilisateurs, APersistance, std::move(ASourceDPI), AColonnesSauvegardes);
  TGestionASParametresAffichage* resultat = objet.get();
  AEntite.AjouterExtension(objet.release(), false, false, true);
  return resultat;
}

TGestionASParametresAffichage::TGestionASParametresAffichage(
    TEntiteAdministrable* AEntite, const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs,
    const Ref<IPersistanceParametresApplicatif>& APersistance, TSourceDPI ASourceDPI,
    const Ref<IColonnesListeSauvegardes>& AColonnesSauvegardes)
    : TObjetInterfacable(false),
      FPersistance(APersistance),
      FGestionServeurAdministre(AEntite),
      FPersonnalisations(CreerPossede<TPersonnalisationsUtilisateurASOV>()),
      FParametresListe(CreerPossede<TParametresListeUtilisateurs>(AGestionBaseUtilisateurs)),
      FGestionBaseUtilisateurs(AGestionBaseUtilisateurs),
      FSourceDPI(std::move(ASourceDPI)),
      FColonnesSauvegardes(AColonnesSauvegardes) {}

TGestionASParametresAffichage::~TGestionASParametresAffichage() = default;

TPUSerialisationColonnes& TGestionASParametresAffichage::ColonnesUtilisateurs() {
  return GetColonnes(*FPersonnalisations, kCleListeUtilisateurs);
}

TPUSerialisationColonnes& TGestionASParametresAffichage::ColonnesSauvegardes() {
  return GetColonnes(*FPersonnalisations, kCleListeSauvegardes);
}

int32_t TGestionASParametresAffichage::DPICourant() const {
  const int32_t dpi = FSourceDPI ? FSourceDPI() : kDPIReferenceColonnes;
  return dpi > 0 ? dpi : kDPIReferenceColonnes;
}

void TGestionASParametresAffichage::LibererParametresListe() { FParametresListe.reset(); }

// ---- Loading

void TGestionASParametresAffichage::ChargerSiNecessaire() {
  if (FCharge) return;
  if (FPersistance) {
    const int32_t dpi = DPICourant();
    const Ref<IDOMElement> racine = FPersistance->GetNodeRoot();
    ChargerListeUtilisateurs(EnfantNomme(racine, kSectionParamsAffListeUtilisateurs), dpi);
    ChargerListeSauvegardes(EnfantNomme(racine, kSectionParamsAffListeSauvegardes), dpi);
  }
  FCharge = true;
}

void TGestionASParametresAffichage::ChargerListeUtilisateurs(const Ref<IDOMNode>& ASection, int32_t ADPI) {
  if (!ASection) return;
  TypeColonneUtilisateurs colonneTri = kColonneUtilisateursIdentifiantConnexion;
  uint32_t identTri = 0;
  String texte;
  if (TexteEnfant(ASection, kColonneTri, texte)) ColonneDepuisCle(texte, colonneTri, identTri);

  const Ref<IDOMNode> listeColonnes = EnfantNomme(ASection, kListeColonnes);
  const int32_t dpiFichier = DPISection(ASection);
  TImplPersistanceColonnes& colonnes = ColonnesUtilisateurs().Colonnes();
  // The widths read are converted to the current DPI here: the layout keeps them at that DPI, so
  // that asking for a width does not convert it a second time.
  colonnes.SetDPIMemorise(ADPI);
  if (listeColonnes)
    for (const TypeColonneLue& colonne :
         ColonnesListeUtilisateurs(FGestionBaseUtilisateurs.get(), colonneTri, identTri))
      LireColonne(colonnes, listeColonnes, dpiFichier, ADPI, colonne);

  if (!FParametresListe) return;
  int32_t ident = 0;
  FParametresListe->SetIdentFamilleUtiCumul(EntierEnfant(ASection, kIdentFamilleUtiCumul, ident) ? ident : 0);
  ident = 0;
  FParametresListe->SetIdentFamilleUtiCourante(EntierEnfant(ASection, kIdentFamilleUtiCourante, ident) ? ident : 0);
  bool avecCumul = false;
  if (!TexteEnfant(ASection, kFamilleAvecCumul, texte) || !TryStrToBool(texte, avecCumul)) avecCumul = false;
  FParametresListe->SetFamilleAvecCumul(avecCumul);
}

void TGestionASParametresAffichage::ChargerListeSauvegardes(const Ref<IDOMNode>& ASection, int32_t ADPI) {
  if (!ASection) return;
  const Ref<IDOMNode> listeColonnes = EnfantNomme(ASection, kListeColonnes);
  const int32_t dpiFichier = DPISection(ASection);
  TImplPersistanceColonnes& colonnes = ColonnesSauvegardes().Colonnes();
  colonnes.SetDPIMemorise(ADPI);
  if (!listeColonnes || !FColonnesSauvegardes) return;
  const int32_t nombre = FColonnesSauvegardes->NombreColonnes();
  for (int32_t c = 0; c < nombre; ++c) {
    const String nom = FColonnesSauvegardes->NomColonne(c);
    LireColonne(colonnes, listeColonnes, dpiFichier, ADPI,
                TypeColonneLue{nom, nom, FColonnesSauvegardes->LargeurParDefaut(c), false});
  }
}

// ---- Saving

void TGestionASParametresAffichage::Enregistrer() {
  if (!FPersistance) return;
  const int32_t dpi = DPICourant();
  EnregistrerListeUtilisateurs(dpi);
  EnregistrerListeSauvegardes(dpi);
  FPersistance->EcrireFichier();
}

void TGestionASParametresAffichage::EnregistrerListeUtilisateurs(int32_t ADPI) {
  const Ref<IDOMNode> section = RecreerSection(*FPersistance, kSectionParamsAffListeUtilisateurs);
  TXMLUtils::AjouterNoeudTexte(section, kDPI, IntToStr(ADPI));
  TImplPersistanceColonnes& colonnes = ColonnesUtilisateurs().Colonnes();
  const auto liste = ColonnesListeUtilisateurs(FGestionBaseUtilisateurs.get(), 0, 0);
  for (const TypeColonneLue& colonne : liste)
    if (colonnes.GetTri(colonne.Cle) > 0) TXMLUtils::AjouterNoeudTexte(section, kColonneTri, colonne.NomXml);
  const Ref<IDOMNode> listeColonnes = TXMLUtils::AjouterNoeudFils(section, kListeColonnes);
  for (const TypeColonneLue& colonne : liste) EcrireColonne(colonnes, listeColonnes, ADPI, colonne.NomXml, colonne.Cle);
  if (!FParametresListe) return;
  TXMLUtils::AjouterNoeudTexte(section, kIdentFamilleUtiCumul, IntToStr(FParametresListe->IdentFamilleUtiCumul()));
  TXMLUtils::AjouterNoeudTexte(section, kIdentFamilleUtiCourante,
                               IntToStr(FParametresListe->IdentFamilleUtiCourante()));
  TXMLUtils::AjouterNoeudTexte(section, kFamilleAvecCumul, BoolToStr(FParametresListe->GetFamilleAvecCumul()));
}

void TGestionASParametresAffichage::EnregistrerListeSauvegardes(int32_t ADPI) {
  // Without the backups list's columns, the section read stays as it was.
  if (!FColonnesSauvegardes) return;
  const Ref<IDOMNode> section = RecreerSection(*FPersistance, kSectionParamsAffListeSauvegardes);
  TXMLUtils::AjouterNoeudTexte(section, kDPI, IntToStr(ADPI));
  TImplPersistanceColonnes& colonnes = ColonnesSauvegardes().Colonnes();
  const Ref<IDOMNode> listeColonnes = TXMLUtils::AjouterNoeudFils(section, kListeColonnes);
  const int32_t nombre = FColonnesSauvegardes->NombreColonnes();
  for (int32_t c = 0; c < nombre; ++c) {
    const String nom = FColonnesSauvegardes->NomColonne(c);
    EcrireColonne(colonnes, listeColonnes, ADPI, nom, nom);
  }
}

}  // namespace orv
