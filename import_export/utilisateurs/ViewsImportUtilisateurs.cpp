/*
 * Connects the users import to its window and to the saved formats. One view declares the users
 * table with its fields and passes on the available services; two simulation views keep the
 * settings of a text source and of an LDAP directory. The LDAP settings are read according to the
 * format's version number, which LireOptions stores and LireOptionsTable then relies on, so the
 * options must be read before those of a table. The directory password has a cipher of its own,
 * whose key lies in the Windows user's registry.
 */
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"

#include <utility>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/utilisateurs/ImportUtilisateurs.h"
#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "system/crypto/Chiffreur.h"
#include "system/windows/OutilsSysteme.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {
namespace {

constexpr size_t kTailleCleMotsDePasse = 32;
// The most object classes a query of a format holds.
constexpr int32_t kMaxClassesRequete = 1000;

// The users table's fields, each telephone followed by its number, code and full number.
std::vector<TypeViewImportExportChamp> ChampsUtilisateurs() {
  const TypeViewImportExportChamp champs[] = {
      {u"Numero", u"Numero", 80},
      {u"IDLDAP", u"Identifiant LDAP", 255},
      {u"Civ", u"Civilité", 255},
      {u"Nom", u"Nom d'utilisateur", 255},
      {u"Prenom", u"Prénom", 255},
      {u"CAS", u"Identifiant CAS", 80},
      {u"NewCAS", u"Nouvel Identifiant CAS", 80},
      {u"ADFS", u"Identifiant ADFS", 80},
      {u"NewADFS", u"Nouvel Identifiant ADFS", 80},
      {u"SAML", u"Identifiant SAML", 80},
      {u"NewSAML", u"Nouvel Identifiant SAML", 80},
      {u"Login", u"Identifiant de connexion", 255},
      {u"Pwd", u"Mot de passe", 255},
      {u"Mail", u"Adresse EMail", 100},
      {u"Fixe", u"Téléphone fixe", 0},
      {u"Port", u"Téléphone mobile", 0},
      {u"Famille", u"Famille", 255},
  };
  std::vector<TypeViewImportExportChamp> liste;
  for (const TypeViewImportExportChamp& champ : champs) {
    liste.push_back(champ);
    // Each telephone brings three more fields named after it, such as "NumeroFixe", "IndicFixe"
    // and "CompletFixe", so the 17 entries above give a list of 23.
    if (champ.NomRef != u"Fixe" && champ.NomRef != u"Port") continue;
    liste.push_back({u"Numero" + champ.NomRef, u"Numéro", 12});
    liste.push_back({u"Indic" + champ.NomRef, u"Indicatif", 4});
    liste.push_back({u"Complet" + champ.NomRef, u"Numéro complet", 16});
  }
  return liste;
}

TypeInterfacesImportExport InterfacesUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                  const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                  const Ref<IInfosPublicationEnCours>& APublication) {
  TypeInterfacesImportExport interfaces;
  // A service that is absent is left out of the list instead of being added as a null reference.
  if (ADroits) AjouterServiceImport(interfaces, IGestionDroitsFonctionnelsAdmin::IID, Ref<IInterface>(ADroits.get()));
  if (APublication)
    AjouterServiceImport(interfaces, IInfosPublicationEnCours::IID, Ref<IInterface>(APublication.get()));
  if (AGestionBaseUti)
    AjouterServiceImport(interfaces, IGestionBaseUtilisateurs::IID, Ref<IInterface>(AGestionBaseUti.get()));
  return interfaces;
}

TypeContexteImportExport ContexteUtilisateurs() {
  TypeContexteImportExport contexte;
  contexte.PeutGererDonneesSensibles = true;
  contexte.VersionClientServeur = true;
  contexte.ModeAutomatique = false;
  return contexte;
}

// The table name is part of the key because the queries of all tables share one branch: table "T"
// with index 2 gives "OBJET_T_2".
String CleObjet(StringView ATable, int32_t AIndex) { return Format(u"OBJET_%s_%d", {String(ATable), AIndex}); }
String CleFiltre(StringView ATable) { return Format(u"FILTRE_%s", {String(ATable)}); }

constexpr StringView kRequetes = u"REQUETES";

}  // namespace

void AjouterServiceImport(TypeInterfacesImportExport& AInterfaces, const Guid& AIID, Ref<IInterface> AService) {
  AInterfaces.Ajouter(AIID, std::move(AService));
}

// --- The users base ---

TViewImportBaseUtilisateurs::TViewImportBaseUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                         const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                         const Ref<IInfosPublicationEnCours>& APublication)
    : TViewImportBase(nullptr, ContexteUtilisateurs(), InterfacesUtilisateurs(AGestionBaseUti, ADroits, APublication)),
      FGestionBaseUti(AGestionBaseUti) {}

TViewImportBaseUtilisateurs::~TViewImportBaseUtilisateurs() = default;

void TViewImportBaseUtilisateurs::DeclarerTables() {
  DeclarerTable(String(kNomTable), u"Utilisateurs", TImportUtilisateurs::StaticClassType(), ChampsUtilisateurs(), {});
}

void TViewImportBaseUtilisateurs::SetTableActive(int32_t APosition) {
  TViewImportBase::SetTableActive(APosition);
  // Done after the base class has changed the active table, so that the flag goes to the import
  // now active. The cast gives null, and nothing is set, when there is no table or one of another
  // class.
  if (auto* import = dynamic_cast<TImportUtilisateurs*>(GetTable())) import->FRattacherUtilisateursAuxRubriques = true;
}

void TViewImportBaseUtilisateurs::LireOptions(const TProprietes& AProprietes, TCorrespondanceImport* ACorresp) {
  // Without a current table nothing is read and the correspondence stays as it was.
  if (FPositionCourante < 0 || FPositionCourante >= GetNombreTables() || !GetTable()) return;
  const std::shared_ptr<TProprietes> table = SousArbre(AProprietes, GetNomRefTableCourante());
  if (!ACorresp) return;
  // A format that says nothing of this table empties the correspondence; otherwise the columns of
  // the format loaded before would stay mapped.
  if (table)
    GetTable()->LireCorrespondance(*ACorresp, *table);
  else
    ACorresp->Vider();
}

void TViewImportBaseUtilisateurs::EcrireOptions(TProprietes& AProprietes, const TCorrespondanceImport* ACorresp) const {
  if (FPositionCourante < 0 || FPositionCourante >= GetNombreTables()) return;
  TProprietes& table = SousArbreModifiable(AProprietes, GetNomRefTableCourante());
  if (!ACorresp) return;
  // Emptied before writing, or the entries of fields no longer mapped would remain beside the new
  // ones and be read back.
  table.Vider();
  ACorresp->EcrireCorrespondance(table);
}

// --- Simulation of a text source ---

TViewImportSimulationUtilisateurs::TViewImportSimulationUtilisateurs() : TViewImportSimulation(tsiTexteAvecSeparateur) {
  // Created with the view, so that LireOptions and EcrireOptions find the text import's own
  // options in place.
  FOptionsFormat = std::make_unique<TOptionsFormatImportOV>();
}

void TViewImportSimulationUtilisateurs::LireOptions(const TProprietes& AProprietes) {
  TViewImportSimulation::LireOptions(AProprietes);
  OptionsFormatOV().Lire(AProprietes);
}

void TViewImportSimulationUtilisateurs::EcrireOptions(TProprietes& AProprietes) const {
  TViewImportSimulation::EcrireOptions(AProprietes);
  OptionsFormatOV().Ecrire(AProprietes);
}

// --- Simulation of a directory source ---

Ref<IChiffreur> ChiffreurMotsDePasseUtilisateur() {
  // The key lies under the current Windows user, so a password saved by one account cannot be
  // deciphered with the key of another. Null is returned when the registry cannot be opened or a
  // new key cannot be stored.
  TCleRegistre cle;
  if (cle.Creer(HKEY_CURRENT_USER, kCleReglagesSysteme, KEY_READ | KEY_WRITE) != 0) return nullptr;
  TValeurRegistre valeur;
  // A value that is missing, not binary or not 32 bytes long is replaced by a new random key,
  // after which passwords saved under an earlier key can no longer be deciphered with this one.
  if (cle.LireValeur(kValeurCleMotsDePasseFormats, valeur) != 0 || valeur.Type != REG_BINARY ||
      valeur.Donnees.size() != kTailleCleMotsDePasse) {
    TBytes nouvelle(kTailleCleMotsDePasse);
    OctetsAleatoires(nouvelle.data(), nouvelle.size());
    valeur = TValeurRegistre::Binaire(nouvelle);
    TEffaceurOctets effaceur{nouvelle};
    // A key that could not be stored is not used: what it ciphered would be unreadable at the next
    // call, which would draw another.
    if (cle.EcrireValeur(kValeurCleMotsDePasseFormats, valeur) != 0) return nullptr;
  }
  TEffaceurOctets effaceur{valeur.Donnees};
  return CreerChiffreurAesDepuisOctets(valeur.Donnees);
}

TViewImportSimulationLDAP::TViewImportSimulationLDAP() : TViewImportSimulation(tsiLDAP) {
  FViewSource = std::make_unique<TViewSourceImportLDAP>();
  FOptionsFormat = std::make_unique<TOptionsFormatImportExport>();
}

TViewImportSimulationLDAP::~TViewImportSimulationLDAP() = default;

String TViewImportSimulationLDAP::LireTexte(const TProprietes& AProprietes, StringView APath, bool AProtege) const {
  return AProtege ? LireValeurChiffree(AProprietes, APath) : LireChaineOption(AProprietes, APath, {});
}

String TViewImportSimulationLDAP::LireMotDePasse(const TProprietes& AProprietes) const {
  if (FVersionProprietes < 3) return LireChaineOption(AProprietes, u"PWD", {});
  // This user's cipher first; a format of an older version kept it with the formats' cipher.
  TypeValeurProp valeur;
  if (AProprietes.ProprieteExiste(u"PWD") && AProprietes.ChercherValeur(u"PWD", valeur) && valeur.TypeProp() == tvBlob)
    if (Ref<IChiffreur> chiffreur = ChiffreurMotsDePasseUtilisateur()) {
      TBytes clair;
      // A failure here, for instance a blob ciphered under another key, is no error: control falls
      // through to the formats' cipher below.
      if (chiffreur->TryDechiffrerOctets(valeur.EnBlob(), clair)) {
        TEffaceurOctets effaceur{clair};
        return UTF8ToString(std::string_view(reinterpret_cast<const char*>(clair.data()), clair.size()));
      }
    }
  return LireValeurChiffree(AProprietes, u"PWD");
}

void TViewImportSimulationLDAP::LireOptions(const TProprietes& AProprietes) {
  TViewImportSimulation::LireOptions(AProprietes);
  // Tested once the base class has read its part; for another kind of source the LDAP view is left
  // untouched.
  if (FTypeSource != tsiLDAP) return;
  TViewSourceImportLDAP& vue = VueLDAP();
  FVersionProprietes = LireEntierOption(AProprietes, u"VERSION", 1);
  const bool protege = FVersionProprietes >= 3;
  vue.FURLServeur = LireTexte(AProprietes, u"URL", protege);
  vue.FRacine = LireTexte(AProprietes, u"RACINE", protege);
  vue.FLogin = TypeLoginOffusque::Create(u"");
  if (AProprietes.ProprieteExiste(u"LOGIN")) {
    try {
      if (FVersionProprietes <= 1)
        vue.FLogin = TypeLoginOffusque::Create(LireChaineOption(AProprietes, u"LOGIN", {}));
      else if (const String hexa = LireTexte(AProprietes, u"LOGIN", protege); !hexa.empty())
        vue.FLogin = TypeLoginOffusque::CreateHexa(hexa);
    } catch (const std::exception&) {
      // A login that cannot be converted becomes an empty one, and the remaining options are still
      // read.
      vue.FLogin = TypeLoginOffusque::Create(u"");
    }
  }
  vue.FAnonyme = LireBooleenOption(AProprietes, u"ANONYME", true);
  vue.FMemoPwd = LireBooleenOption(AProprietes, u"MEMORISERMDP", false);
  vue.FPwd = TypeMotDePasseOffusque::Create(u"");
  // The password stays empty unless the format asks to remember it and is at least version 2; a
  // "PWD" in a version 1 format is ignored.
  if (vue.FMemoPwd && FVersionProprietes >= 2 && AProprietes.ProprieteExiste(u"PWD")) {
    try {
      String hexa = LireMotDePasse(AProprietes);
      if (!hexa.empty()) vue.FPwd = TypeMotDePasseOffusque::CreateHexa(hexa);
      std::fill(hexa.begin(), hexa.end(), u'\0');
    } catch (const std::exception&) {
      vue.FPwd = TypeMotDePasseOffusque::Create(u"");
    }
  }
}

void TViewImportSimulationLDAP::EcrireOptions(TProprietes& AProprietes) const {
  // Set only when missing, so a format that already states its type keeps it.
  if (!AProprietes.ProprieteExiste(u"TYPEFORMAT")) AProprietes.Affecter(u"TYPEFORMAT", String(u"LDAP"));
  if (FTypeSource == tsiLDAP) {
    const TViewSourceImportLDAP& vue = VueLDAP();
    AProprietes.Affecter(u"VERSION", kVersionFormat);
    EcrireValeurChiffree(AProprietes, u"URL", vue.FURLServeur);
    EcrireValeurChiffree(AProprietes, u"RACINE", vue.FRacine);
    EcrireValeurChiffree(AProprietes, u"LOGIN", vue.FLogin.ValeurHexa());
    AProprietes.Affecter(u"MEMORISERMDP", vue.FMemoPwd);
    // Removed before the test below, so that no earlier password remains when it is no longer to
    // be remembered, when the format is shared or when no cipher is available.
    AProprietes.Supprimer(u"PWD", false);
    if (vue.FMemoPwd && !FFormatPartage)
      if (Ref<IChiffreur> chiffreur = ChiffreurMotsDePasseUtilisateur()) {
        // What gets ciphered is the hexadecimal text that LireMotDePasse gives back; this local
        // copy is overwritten with zeros as soon as the cipher has used it.
        std::string hexa = UTF8Encode(vue.FPwd.ValeurHexa());
        const TBytes chiffre = chiffreur->Chiffrer(hexa.data(), hexa.size());
        std::fill(hexa.begin(), hexa.end(), '\0');
        AProprietes.AjouterBlob(u"PWD", chiffre.data(), static_cast<int32_t>(chiffre.size()));
      }
    AProprietes.Affecter(u"ANONYME", vue.FAnonyme);
  }
  TViewImportSimulation::EcrireOptions(AProprietes);
}

void TViewImportSimulationLDAP::EcrireOptionsTable(TProprietes& AProprietes, StringView ANomTable) const {
  if (FTypeSource == tsiLDAP) {
    const TViewSourceImportLDAP& vue = VueLDAP();
    TProprietes& requetes = SousArbreModifiable(AProprietes, kRequetes);
    // Shared by both loops: saving 2 classes over an earlier 5 writes indexes 0 and 1, then
    // removes 2, 3 and 4 and stops at 5, the first missing key.
    int32_t i = 0;
    for (; i < static_cast<int32_t>(vue.FObjet.size()) && i < kMaxClassesRequete; ++i)
      EcrireValeurChiffree(requetes, CleObjet(ANomTable, i), vue.FObjet[static_cast<size_t>(i)]);
    // The classes of an earlier save beyond the new ones would be read back with them.
    for (; i < kMaxClassesRequete && requetes.ProprieteExiste(CleObjet(ANomTable, i)); ++i)
      requetes.Supprimer(CleObjet(ANomTable, i), false);
    EcrireValeurChiffree(requetes, CleFiltre(ANomTable), vue.FFiltre);
  }
  TViewImportSimulation::EcrireOptionsTable(AProprietes, ANomTable);
}

void TViewImportSimulationLDAP::LireOptionsTable(const TProprietes& AProprietes, StringView ANomTable) {
  TViewImportSimulation::LireOptionsTable(AProprietes, ANomTable);
  if (FTypeSource != tsiLDAP) return;
  TViewSourceImportLDAP& vue = VueLDAP();
  // Cleared before the branch is looked up, so a format without queries leaves no class or filter
  // from the previous one.
  vue.FObjet.clear();
  vue.FFiltre.clear();
  if (const std::shared_ptr<TProprietes> requetes = SousArbre(AProprietes, kRequetes)) {
    // Reading stops at the first missing index, so the keys must run from 0 without a gap.
    for (int32_t i = 0; i < kMaxClassesRequete && requetes->ProprieteExiste(CleObjet(ANomTable, i)); ++i)
      vue.FObjet.push_back(LireTexte(*requetes, CleObjet(ANomTable, i), FVersionProprietes >= 3));
    // The filter is ciphered only from version 4, one later than the classes: a version 3 format
    // has ciphered classes and a clear filter.
    vue.FFiltre = LireTexte(*requetes, CleFiltre(ANomTable), FVersionProprietes >= 4);
  }
  TSourceImportLDAP* source = vue.SourceLDAP();
  const std::shared_ptr<TProprietes> table = SousArbre(AProprietes, ANomTable);
  if (!source || !table) return;
  TStringList choisis;
  // The directory fields to select are those whose name is a key in the table's branch, in the
  // order of FSelection.
  for (const TypeChampSelection& champ : source->FSelection)
    if (table->ProprieteExiste(champ.Champs)) choisis.Add(champ.Champs);
  // When the format names none of the source's fields, the first one is taken, so the selection is
  // empty only if the source offers no field.
  if (choisis.Count() == 0 && !source->FSelection.empty()) choisis.Add(source->FSelection.front().Champs);
  source->SetChampsSelectionnes(choisis);
}

}  // namespace orv
