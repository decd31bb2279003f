/*
 * Turns a directory search into import lines. Listing the classes, loading the attributes and
 * opening the source each bind through Lier, which cuts the path, passes the credentials and turns
 * a directory failure into EErreurRechercheLDAP by way of Lever. Ouvrir brings the found entries
 * into memory along with a copy of the schema, so no connection is needed afterwards.
 * LigneSuivante must then be called before each LireLigne, which reads the entry at FNumeroLigne
 * and converts its attributes with TexteAttribut. The column names in FChampsSources decide both
 * what is asked of the server and what GetLigneCourante gives.
 */
#include "import_export/sources/ImportLDAP.h"

#include <algorithm>

#include "foundation/serialisation/Progression.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/sources/Chaines_ImportExportTxt.h"
#include "import_export/sources/Chaines_ImportLDAP.h"
#include "import_export/sources/ValeurLdap.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {
namespace {

void Effacer(String& AS) {
  std::fill(AS.begin(), AS.end(), u'\0');
  AS.clear();
}

// The bound client's UTF-8 for a text of the source.
std::string Utf8(StringView AS) { return UTF8Encode(AS); }

}  // namespace

// FChemin is joined here once, and the binds and searches read it alone: a later change to FURL or
// FRacine has no effect unless FChemin is changed too.
TSourceImportLDAP::TSourceImportLDAP(String ALogin, String AMotDePasse, String AURL, String ARacine, String AFiltre)
    : FURL(std::move(AURL)),
      FRacine(std::move(ARacine)),
      FLogin(std::move(ALogin)),
      FMotDePasse(std::move(AMotDePasse)),
      FFiltre(std::move(AFiltre)),
      FOptionsPropres(std::make_unique<TOptionsFormatImportExport>()) {
  FChemin = FURL + FRacine;
  FOptionsPropres->FIgnorerValeurs = false;
  FOptions = FOptionsPropres.get();
}

// FOptions belongs to the base, which is destroyed after this class's members, so it must not be
// left pointing at options that FOptionsPropres has already freed.
TSourceImportLDAP::~TSourceImportLDAP() {
  Effacer(FMotDePasse);
  // The options may be the source's own: a caller's stays with the caller.
  if (FOptions == FOptionsPropres.get()) FOptions = nullptr;
}

// The cast to uint32_t comes before the widening to 64 bits, so a negative code keeps eight
// hexadecimal digits: -1 becomes FFFFFFFF, not sixteen F's.
void TSourceImportLDAP::Lever(StringView AMessage, const EErreurLdap& AErreur) {
  // The code as the console has always shown it (32 bits in hexadecimal), then the directory's
  // own text of it.
  String texte = Format(LoadResString(RS_LdapErreurCode),
                        {String(AMessage), static_cast<int64_t>(static_cast<uint32_t>(AErreur.FCode))});
  if (!AErreur.Message().empty()) texte += u"\r\n" + AErreur.Message();
  throw EErreurRechercheLDAP(texte);
}

// Gives a bound client or raises, never null. The client belongs to the caller, and its callback
// captures this, so it must not outlive the source.
std::unique_ptr<TClientLdap> TSourceImportLDAP::Lier() {
  TParametresLdap parametres;
  std::string racine;
  // No directory code exists yet when the path cannot be cut, hence -1 with an empty text.
  if (!DecouperCheminLdap(Utf8(FChemin), parametres.Uri, racine))
    Lever(LoadResString(RS_LdapConnexionImpossible), EErreurLdap(-1, {}));
  parametres.Anonyme = FAnonyme;
  if (!FAnonyme) {
    parametres.Login = Utf8(FLogin);
    parametres.MotDePasse = Utf8(FMotDePasse);
  }
  parametres.FichierAutorites = Utf8(FFichierAutorites);
  if (FAccepterMotDePasseEnClair)
    parametres.AccepterMotDePasseEnClair = [this] {
      // Only an acceptance is remembered, so a later bind of the same source does not ask again.
      if (!FClairAccepte) FClairAccepte = FAccepterMotDePasseEnClair();
      return FClairAccepte;
    };
  try {
    return std::make_unique<TClientLdap>(std::move(parametres));
  } catch (const EErreurLdap& e) {
    // Lever does not return, which is why no value follows. Exceptions other than EErreurLdap pass
    // through unchanged.
    Lever(LoadResString(RS_LdapConnexionImpossible), e);
  }
}

void TSourceImportLDAP::Ouvrir() {
  std::unique_ptr<TClientLdap> client = Lier();
  std::string uri, racine;
  // Lier has already raised if this path cannot be cut, so the result needs no second check; only
  // the root is used here.
  DecouperCheminLdap(Utf8(FChemin), uri, racine);
  // Only the columns are read: the other attributes would travel for nothing.
  std::vector<std::string> attributs;
  for (int i = 0; i < FChampsSources->Count(); ++i) attributs.push_back(Utf8(FChampsSources->Strings(i)));
  try {
    // Copied because the client goes at the end of this method, while TexteAttribut needs the
    // attribute types for as long as lines are read.
    FSchema = std::make_unique<TSchemaLdap>(client->Schema());
    FEntrees = client->Chercher(racine, Utf8(FFiltre), attributs.empty() ? nullptr : &attributs, FLimite);
  } catch (const EErreurLdap& e) {
    Lever(LoadResString(RS_LdapRechercheInterrompue), e);
  }
  // Puts the cursor before the first entry, so that reopening starts again from the top.
  FPremiereLue = false;
  FNumeroLigne = 0;
  if (FProgression) {
    FProgression->SetMax(FLimite > 0 ? FLimite : static_cast<int32_t>(FEntrees.size()));
    FProgression->SetValeur(0);
  }
}

// With no entry left, LigneSuivante gives false and LireLigne raises until the next Ouvrir.
void TSourceImportLDAP::Fermer() {
  FEntrees.clear();
  FEntrees.shrink_to_fit();
}

// The first call only validates index 0, the later ones advance. With 3 entries the index goes 0,
// 1, 2, then 3 with false, and stays at 3 however often it is called; with none, the first call
// already gives false.
bool TSourceImportLDAP::LigneSuivante() {
  if (!FPremiereLue) {
    FPremiereLue = true;
    FNumeroLigne = 0;
  } else if (static_cast<size_t>(FNumeroLigne) < FEntrees.size()) {
    ++FNumeroLigne;
  }
  return static_cast<size_t>(FNumeroLigne) < FEntrees.size();
}

// Only the first value of a multi-valued attribute is used. An attribute the entry lacks gives an
// empty text, and without a schema the value is read as a plain string.
String TSourceImportLDAP::TexteAttribut(const TEntreeLdap& AEntree, StringView ANom) const {
  const std::string nom = Utf8(ANom);
  const TEntreeLdap::Attribut* attribut = AEntree.Chercher(nom);
  if (!attribut || attribut->Valeurs.empty()) return {};
  return TexteValeurLdap(FSchema ? FSchema->TypeAttribut(nom) : TypeValeurLdap::Chaine, attribut->Valeurs.front());
}

void TSourceImportLDAP::LireLigne(TCorrespondanceImport& ACorresp) {
  // Refuses a read before the first LigneSuivante as well as one past the last entry.
  if (!FPremiereLue || static_cast<size_t>(FNumeroLigne) >= FEntrees.size())
    throw EExceptionImportExport(LoadResString(RS_ImportApresFinDonnees));
  const TEntreeLdap& entree = FEntrees[static_cast<size_t>(FNumeroLigne)];
  for (int32_t i = 0; i < ACorresp.GetNombre(); ++i) {
    const String nom = ACorresp.GetChampSourceParPosition(i);
    ACorresp.AffecterValeur(nom, *FOptions, TexteAttribut(entree, nom));
  }
  if (FProgression) FProgression->SetValeur(FNumeroLigne);
}

void TSourceImportLDAP::GetLigneCourante(TStrings& AListe) const {
  AListe.SetStrictDelimiter(true);
  AListe.SetDelimiter(u'|');
  if (!FPremiereLue || static_cast<size_t>(FNumeroLigne) >= FEntrees.size()) return;
  const TEntreeLdap& entree = FEntrees[static_cast<size_t>(FNumeroLigne)];
  // A value that fails to convert ends the list there; the columns already added stay.
  try {
    for (int i = 0; i < FChampsSources->Count(); ++i) AListe.Add(TexteAttribut(entree, FChampsSources->Strings(i)));
  } catch (const std::exception&) {
  }
}

void TSourceImportLDAP::ListerClassesObjets(TStrings& AListe) {
  std::unique_ptr<TClientLdap> client = Lier();
  std::string uri, racine;
  DecouperCheminLdap(Utf8(FChemin), uri, racine);
  const std::vector<std::string> attributs = {"objectClass"};
  std::vector<TEntreeLdap> entrees;
  try {
    // Takes neither FFiltre nor FLimite: the classes must come from the whole subtree, and 0 means
    // no limit.
    entrees = client->Chercher(racine, "objectclass=*", &attributs, 0);
  } catch (const EErreurLdap& e) {
    Lever(LoadResString(RS_LdapRechercheInterrompue), e);
  }
  for (const TEntreeLdap& entree : entrees) {
    const TEntreeLdap::Attribut* classes = entree.Chercher("objectClass");
    if (!classes) continue;
    for (const std::string& valeur : classes->Valeurs) {
      const String classe = UTF8ToString(valeur);
      // AListe is not emptied first, so names already in it are kept and not added twice.
      if (AListe.IndexOf(classe) < 0) AListe.Add(classe);
    }
  }
}

void TSourceImportLDAP::ChargerAttributs(const std::vector<String>& AClasses) {
  // Done before binding: if the connection fails, the source is left without columns rather than
  // with those of the former classes.
  ReinitialiserChamps();
  std::unique_ptr<TClientLdap> client = Lier();
  const TSchemaLdap* schema = nullptr;
  try {
    // Points into the client, which must therefore live until the loops below are over.
    schema = &client->Schema();
  } catch (const EErreurLdap& e) {
    Lever(LoadResString(RS_LdapRechercheInterrompue), e);
  }
  for (const String& classe : AClasses) {
    for (const bool facultatives : {false, true}) {
      for (const std::string& nom : schema->Attributs(Utf8(classe), facultatives)) {
        const String attribut = UTF8ToString(nom);
        // An attribute shared by two chosen classes stays with the first. Skipping it before both
        // additions keeps FSelection and FChampsSources in step, entry for entry.
        if (FChampsSources->IndexOf(attribut) >= 0) continue;
        AjouterChampSelection(classe, attribut);
        FChampsSources->Add(attribut);
      }
    }
  }
}

void TSourceImportLDAP::AjouterChampSelection(String ATable, String AChamps) {
  FSelection.push_back({std::move(ATable), std::move(AChamps)});
}

// The list object itself is replaced, so a reference obtained earlier from GetChampsSelectionnes
// is no longer valid.
void TSourceImportLDAP::ReinitialiserChamps() {
  FChampsSources = std::make_unique<TStringList>();
  FSelection.clear();
}

TViewSourceImportLDAP::TViewSourceImportLDAP()
    : FLogin(TypeLoginOffusque::Create(u"")), FPwd(TypeMotDePasseOffusque::Create(u"")) {}

}  // namespace orv
