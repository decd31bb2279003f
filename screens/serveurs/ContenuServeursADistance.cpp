/*
 * Backs an editable list of remote servers, where each change is sent to the list service before
 * the displayed table is touched. An existing row is edited on a copy: the row is read by article
 * number, one cell is typed, the service entry is modified, then the table row is updated and
 * located again. A new row is built up cell by cell in FNouveau and reaches the service only when
 * its creation is validated. FModificationEnCours is raised around calls that change the service,
 * so that a reload requested meanwhile does nothing. Deletion instead rereads the whole table once
 * that flag is down.
 */
#include "screens/serveurs/ContenuServeursADistance.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/Resultat.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ServeursADistance.h"
#include "ui/inputs/SaisiePort.h"

namespace orv {

namespace {

// Maximum lengths handed to the cell input; they bound the raw typing, before blanks are trimmed
// from both ends.
constexpr int32_t kLongueurNom = 100;
constexpr int32_t kLongueurHote = 255;
constexpr int32_t kLongueurDescription = 255;

// The port entry types in the cell the grid is editing.
class TSaisieTexteGrille : public ISaisieTexteCellule {
public:
  explicit TSaisieTexteGrille(TKerbelListe& AGrille) : FGrille(AGrille) {}
  bool SaisirTexteCellule(int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide, TTestToucheValidation ATestTouche,
                          TypeToucheDeValidation& ATouche, String& ATexte, IFiltreCaractereSaisie* AFiltre) override {
    // The orv:: prefix is required: the member of the same name hides the free function, which
    // also takes the grid as its first argument.
    return orv::SaisirTexteCellule(FGrille, ALongueurMax, AAutoSelect, AAnnulerSiVide, ATestTouche, ATouche, ATexte,
                                   AFiltre);
  }

private:
  TKerbelListe& FGrille;
};

// Blanks and control characters at both ends go.
String Nettoyer(StringView ATexte) { return String(Trim(ATexte)); }

// Compares the four displayed fields and leaves out the identifier, so two servers with identical
// values count as the same here.
bool MemesValeurs(const TypeAffServeurADistance& AA, const TypeAffServeurADistance& AB) {
  return AA.Nom == AB.Nom && AA.NomDomaine == AB.NomDomaine && AA.Port == AB.Port && AA.Description == AB.Description;
}

// Holds the flag up for one scope and lowers it in the destructor, so an exception from the list
// service cannot leave reloads blocked. It lowers the flag to false rather than to its former
// value, so guards on the same flag must not be nested.
struct TGardeModification {
  bool& EnCours;
  explicit TGardeModification(bool& AEnCours) : EnCours(AEnCours) { EnCours = true; }
  ~TGardeModification() { EnCours = false; }
};

}  // namespace

TContenuServeursADistance::TContenuServeursADistance(std::unique_ptr<TTableAffServeurADistance> ATable,
                                                     TEntiteAdministrable& AEntite,
                                                     Ref<IListeServeursAdministresADistance> AListe,
                                                     uint16_t APortDefaut)
    : TContenuSelecAff<TypeAffServeurADistance>(false, std::move(ATable)),
      FEntite(AEntite),
      FListe(std::move(AListe)),
      FPortDefaut(APortDefaut) {}

TTableAffServeurADistance& TContenuServeursADistance::TableServeurs() const {
  // The downcast is unchecked; it relies on the constructor accepting no other table type.
  return static_cast<TTableAffServeurADistance&>(GetTableAff());
}

String TContenuServeursADistance::TitreColonne(int32_t AColonne) {
  switch (AColonne) {
    case 1: return LoadResString(RS_Nom);
    case 2: return LoadResString(RS_NomDomaine);
    case 3: return LoadResString(RS_Port);
    case 4: return LoadResString(RS_Description);
    default: return String();
  }
}

String TContenuServeursADistance::GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
  // Line -1 is the "new" row, which has no article in the table, so its text comes from FNouveau,
  // and stays blank until typing has begun.
  if (ALigne == -1) return FNouveauEnCours ? TTableAffServeurADistance::GetTexteColonne(FNouveau, AColonne) : String();
  return TContenuSelecAff<TypeAffServeurADistance>::GetTexteCellule(AListe, AColonne, ALigne);
}

// --- Switching and removal

void TContenuServeursADistance::Administrer(TListeSelec& AListe) {
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  if (lignes.empty()) return;
  TypeAffServeurADistance ligne;
  const uint32_t numero = ArticleDeLigne(lignes.front());
  // Article 0 means the line carries no article; a row that can't be read is likewise ignored.
  if (numero == 0 || !GetTable().EssayerLireArticle(numero, ligne)) return;
  Interroger<IAbonneDemandeActionSurEntiteAdministrable>(FEntite.InvocateurDemandesAction()->GetDiffuseur())
      ->BasculerVers(ligne.IdentifiantUnique);
}

bool TContenuServeursADistance::PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec&, String& ALibelle) {
  ALibelle.clear();
  // The selection is read again from the list; the lines passed in are not used.
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  if (lignes.size() != 1) return false;
  TypeAffServeurADistance ligne;
  const uint32_t numero = ArticleDeLigne(lignes.front());
  if (numero == 0 || !GetTable().EssayerLireArticle(numero, ligne)) return false;
  ALibelle = ligne.Nom;
  return !ALibelle.empty();
}

bool TContenuServeursADistance::ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec&) {
  return SupprimerServeur(AListe);
}

bool TContenuServeursADistance::SupprimerServeur(TListeSelec& AListe) {
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  if (lignes.empty() || !FListe) return false;
  TypeAffServeurADistance ligne;
  const uint32_t numero = ArticleDeLigne(lignes.front());
  if (numero == 0 || !GetTable().EssayerLireArticle(numero, ligne)) return false;
  if (PoserQuestionOuiNon(LoadResString(RS_ConfirmezSuppressionDuServeurAdministreADistance)) != mrYes) return false;
  {
    TGardeModification garde(FModificationEnCours);
    FListe->SupprimerServeur(ligne.IdentifiantUnique);
  }
  // Must come after the guard's scope has closed: with the flag still up, Recharger would return
  // at once and the deleted row would stay displayed.
  Recharger(AListe);
  return false;
}

void TContenuServeursADistance::Recharger(TListeSelec& AListe) {
  if (FModificationEnCours) return;
  TableServeurs().Remplir();
  AListe.Actualiser(true);
}

// --- Entries

void TContenuServeursADistance::InitialiserNouveau(TypeAffServeurADistance& ALigne) {
  // The full reset removes values left from the previous new row, and the port is set last so that
  // the table's own initialisation cannot override it.
  ALigne = TypeAffServeurADistance{};
  GetTable().InitialiserContenu(ALigne);
  ALigne.Port = FPortDefaut;
}

bool TContenuServeursADistance::SaisieCustom(TListeSelec& AListe, int32_t AColonne, TypeAffServeurADistance& ALigne) {
  TypeToucheDeValidation touche = tvAucune;
  // Shared by the text columns. AValeur changes only on success: " srv1 " is stored as "srv1",
  // while three blanks are refused for a name or host but accepted as an empty description.
  const auto texte = [&](String& AValeur, int32_t ALongueur, bool AObligatoire) {
    String saisi = AValeur;
    if (!SaisirTexteCellule(AListe.Grille(), ALongueur, true, AObligatoire, ToucheValidationEntreeTabulation, touche,
                            saisi))
      return false;
    saisi = Nettoyer(saisi);
    if (AObligatoire && saisi.empty()) return false;
    AValeur = saisi;
    return true;
  };
  switch (AColonne) {
    case 1: return texte(ALigne.Nom, kLongueurNom, true);
    case 2: return texte(ALigne.NomDomaine, kLongueurHote, true);
    case 3: {
      if (!FListe) return false;
      TSaisieTexteGrille grille(AListe.Grille());
      // The forbidden ports are asked for at each entry, so the check follows the service's
      // current state.
      const std::vector<uint16_t> interdits = FListe->GetPortsInterdits();
      uint16_t port = ALigne.Port;
      if (!SaisirPortCellule(port, grille, touche, true, interdits)) return false;
      ALigne.Port = port;
      return true;
    }
    case 4: return texte(ALigne.Description, kLongueurDescription, false);
    default: return false;
  }
}

void TContenuServeursADistance::SurCreation(TListeSelec&, TypeEtatValidation AEtat) {
  switch (AEtat) {
    case cValidationDebut:
      // A row refused on the way keeps what was typed in it until it is created.
      if (!FNouveauEnCours) InitialiserNouveau(FNouveau);
      FNouveauEnCours = true;
      break;
    case cValidationOk: {
      uint32_t numero = 0;
      // The flag is lowered only after creation returns. If the service throws, FNouveauEnCours
      // stays true and the next cValidationDebut keeps the typed values instead of resetting them.
      CreerArticle(FNouveau, numero);
      FNouveauEnCours = false;
      break;
    }
    default: break;
  }
}

bool TContenuServeursADistance::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                              int32_t& ALigne) {
  if (AMode == cEditSelecNouveau) {
    // The columns are typed in order: a later column waits for the name and the host.
    if (AColonne > 1 && Nettoyer(FNouveau.Nom).empty()) return false;
    if (AColonne > 2 && Nettoyer(FNouveau.NomDomaine).empty()) return false;
    // Typing goes into a copy, so a cancelled or refused cell leaves FNouveau as it was.
    TypeAffServeurADistance copie = FNouveau;
    if (!SaisieCustom(AListe, AColonne, copie)) return false;
    FNouveau = copie;
    return true;
  }
  const uint32_t numero = ArticleDeLigne(ALigne);
  TypeAffServeurADistance ligne;
  if (numero == 0 || !GetTable().EssayerLireArticle(numero, ligne)) return false;
  if (!SaisieCustom(AListe, AColonne, ligne)) return false;
  ValiderModification(numero, ligne, AColonne);
  SuivreLigne(ligne, ALigne);
  return true;
}

void TContenuServeursADistance::CreerArticle(const TypeAffServeurADistance& ALigne, uint32_t& ANumero) {
  ANumero = 0;
  // A row without name or host is no server.
  if (!FListe || Nettoyer(ALigne.Nom).empty() || Nettoyer(ALigne.NomDomaine).empty()) return;
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = ALigne.NomDomaine;
  serveur.PortServeur = ALigne.Port;
  serveur.Nom = ALigne.Nom;
  serveur.Description = ALigne.Description;
  // A copy is needed because the identifier is known only once the service has returned it. If
  // AjouterServeur throws, no row is added to the table.
  TypeAffServeurADistance ligne = ALigne;
  {
    TGardeModification garde(FModificationEnCours);
    ligne.IdentifiantUnique = FListe->AjouterServeur(serveur);
  }
  ANumero = GetTable().AjouterArticle(ligne);
  GetTable().ActualiserIndex();
}

void TContenuServeursADistance::ValiderModification(uint32_t ANumero, const TypeAffServeurADistance& ALigne,
                                                    int32_t AColonne) {
  if (!FListe) return;
  // Raises "Serveur administre à distance introuvable" for a row the service no longer knows.
  TypeServeurAdministreADistance serveur = FListe->GetServeur(ALigne.IdentifiantUnique);
  switch (AColonne) {
    case 1: serveur.Nom = ALigne.Nom; break;
    case 2: serveur.AdresseServeur = ALigne.NomDomaine; break;
    case 3: serveur.PortServeur = ALigne.Port; break;
    case 4: serveur.Description = ALigne.Description; break;
    default: return;
  }
  {
    TGardeModification garde(FModificationEnCours);
    FListe->ModifierServeur(ALigne.IdentifiantUnique, serveur);
  }
  // Reached only when the service has accepted the change, so a refusal leaves the table row
  // untouched.
  GetTable().ModifierArticle(ANumero, ALigne);
}

void TContenuServeursADistance::SuivreLigne(const TypeAffServeurADistance& ACible, int32_t& ALigne) {
  // A new name may move the row. A new address or port gives the server a new identifier once the
  // input is over: the list service tells then, and the frame reads the rows again.
  GetTable().ActualiserIndex();
  // Finds the row by its values, since its position may have changed: if renaming moves row 3 to
  // the top, ALigne goes from 3 to 0. The first match wins, and without a match ALigne is
  // unchanged.
  for (int32_t ligne = 0; ligne < TableServeurs().Nombre(); ++ligne)
    if (MemesValeurs(TableServeurs().Ligne(ligne), ACible)) {
      ALigne = ligne;
      break;
    }
}

bool TContenuServeursADistance::GererExceptionEdition(int32_t AGenre, const Exception& AException) {
  // Only a cancellation result raised while creating is handled here; the pointer form of
  // dynamic_cast yields null for other exceptions, and false leaves those to the caller.
  if (AGenre != cEditSelecNouveau || dynamic_cast<const EResultatAnnulation*>(&AException) == nullptr) return false;
  AfficherErreurAvecTitre(LoadResString(RS_NomDejaUtilise), LoadResString(RS_CreationServeurImpossible));
  return true;
}

}  // namespace orv
