/*
 * Moves option values between live variables, two property trees and an XML file. Lier, supplied
 * by the derived class, runs through the options in one of two directions: Initialiser calls it
 * with false to fill FValeurs, FDefauts and FInfos from the variables, Appliquer with true to push
 * FValeurs back into them. Loading parses a file into FValeurs and then applies it; saving writes
 * FValeurs as it stands. The list methods address options by position in FValeurs and need
 * Initialiser first, since descriptions and defaults are filled in that direction only; their
 * edits reach the variables at the next Appliquer.
 */
#include "shell/options/OptionsWrapper.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/text/EncodageSetOf.h"
#include "foundation/text/LigneDeCommande.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Ressources.h"
#include "shell/options/Chaines_Options.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"

namespace orv {

namespace {

// An option file that cannot be read or applied is set aside beside it (".corrompu" before its
// extension, as the parameter files), never deleted: the defaults apply and the next save writes a
// new file, while the old bytes stay for whoever wants to see what they held.
void MettreDeCoteFichierOptions(const String& AFichier) {
  const String corrompu = NomFichierCorrompu(AFichier);
  std::error_code erreur;
  // The error_code overload does not throw: when the rename fails, the file keeps its name and the
  // caller still goes on with the values it has.
  std::filesystem::rename(UTF8Encode(AFichier), UTF8Encode(corrompu), erreur);
  OutputDebugString(Format(u"Fichier d'options illisible (%s) mis de côté : %s", {AFichier, corrompu}));
}

// Filled by EnregistrerClasse in order and without duplicates, emptied by
// ChargerClassesEnregistrees.
TInstanceGlobale<std::vector<const ClassInfo*>> GClassesEnregistrees;

// Indexed by TypeProp() in GetNomType: the order must follow the numeric values of the property
// kinds, and a new kind needs its name here.
constexpr StringView kNomsGenres[] = {u"Integer", u"Cardinal",   u"Int64", u"Double", u"STRING",
                                      u"Boolean", u"Proprietes", u"Set",   u"Blob",   u"TDateTime"};

TypeSensLiaison Sens(bool ALire) { return ALire ? sLire : sEcrire; }

}  // namespace

TOptionsWrapper::~TOptionsWrapper() = default;

// --- Binding ---

TAutreInfo& TOptionsWrapper::AjouterInfo(StringView AChemin, StringView ADescription) {
  // The key is upper-cased here and in Info alike, so a path is found whatever its case.
  TAutreInfo& info = FInfos[MajusculesInvariant(AChemin)];
  // A path bound again starts afresh, so enumeration names from an earlier binding cannot linger.
  // The reference returned stays valid while other entries are added, as std::map does not move
  // its elements.
  info = TAutreInfo{};
  info.Description = String(ADescription);
  return info;
}

// Null when the path has not been bound in the writing direction. The pointer leads into FInfos,
// so it must not be kept across Vider or Initialiser.
const TAutreInfo* TOptionsWrapper::Info(StringView AChemin) const {
  const auto it = FInfos.find(MajusculesInvariant(AChemin));
  return it == FInfos.end() ? nullptr : &it->second;
}

namespace {
// The common shape of the plain bindings.
template <class T, class L>
void LierSimple(TProprietes& AValeurs, TProprietes& ADefauts, StringView AChemin, T& AVariable, const T& ADefaut,
                bool ALire, L ALier) {
  ALier(AValeurs, AChemin, AVariable, Sens(ALire));
  // Reading concerns the current values only; FDefauts is fed in the writing direction.
  if (ALire) return;
  // The binding operation takes its variable by non-const reference, as it serves both directions,
  // so the constant default goes through a copy.
  T defaut = ADefaut;
  ALier(ADefauts, AChemin, defaut, sEcrire);
}
// The generic parameter lets the variable's own type choose the overload of Lier, so one lambda
// serves all the plain types.
constexpr auto kLier = [](TProprietes& AProps, StringView AChemin, auto& AVariable, TypeSensLiaison ASens) {
  AProps.Lier(AChemin, AVariable, ASens);
};
}  // namespace

void TOptionsWrapper::LierBoolean(StringView AChemin, bool& AVariable, const bool& ADefaut, StringView ADescription,
                                  bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierInteger(StringView AChemin, int32_t& AVariable, const int32_t& ADefaut,
                                  StringView ADescription, bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierCardinal(StringView AChemin, uint32_t& AVariable, const uint32_t& ADefaut,
                                   StringView ADescription, bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierInt64(StringView AChemin, int64_t& AVariable, const int64_t& ADefaut, StringView ADescription,
                                bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierDouble(StringView AChemin, double& AVariable, const double& ADefaut, StringView ADescription,
                                 bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierDateTime(StringView AChemin, TDateTime& AVariable, const TDateTime& ADefaut,
                                   StringView ADescription, bool ALire) {
  // A date goes through the tree's separate LierDateTime rather than the overloaded Lier, hence a
  // lambda of its own.
  LierSimple(
      FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire,
      [](TProprietes& AProps, StringView AC, TDateTime& AV, TypeSensLiaison AS) { AProps.LierDateTime(AC, AV, AS); });
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierString(StringView AChemin, String& AVariable, const String& ADefaut, StringView ADescription,
                                 bool ALire) {
  LierSimple(FValeurs, FDefauts, AChemin, AVariable, ADefaut, ALire, kLier);
  if (!ALire) AjouterInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierEnum(StringView AChemin, void* AVariable, const void* ADefaut, PTypeInfo AType,
                               StringView ADescription, bool ALire) {
  // The ordinal starts from the live value, so on reading, a path absent from the tree gives the
  // variable back what it already held.
  int32_t ordinal = static_cast<int32_t>(LireOrdinal(AType, AVariable));
  FValeurs.Lier(AChemin, ordinal, Sens(ALire));
  if (ALire) {
    // Stored outside its enumeration, the value would reach code that only knows the names.
    if (ordinal < AType->Min || ordinal > AType->Max)
      throw EExceptionPropriete(Format(LoadResString(RS_ValeurHorsEnumeration_DSS), {ordinal, AType->Nom, AChemin}));
    // Reached only after the range check, so a refused ordinal leaves the variable as it was: with
    // an enumeration running from 0 to 2, a stored 3 raises and nothing is written here.
    EcrireOrdinal(AType, AVariable, ordinal);
    return;
  }
  int32_t defaut = static_cast<int32_t>(LireOrdinal(AType, ADefaut));
  FDefauts.Lier(AChemin, defaut, sEcrire);
  TAutreInfo& info = AjouterInfo(AChemin, ADescription);
  info.StrDuType = String(AType->Nom);
  info.ListeEnum.assign(AType->NomsValeurs.begin(), AType->NomsValeurs.end());
  info.MinEnum = static_cast<int32_t>(AType->Min);
}

void TOptionsWrapper::LierSet(StringView AChemin, void* AVariable, const void* ADefaut, int32_t ATaille,
                              PTypeInfo AType, StringView ADescription, bool ALire) {
  // The bytes are exchanged directly with the variable, in either direction, so AVariable must
  // point to at least ATaille bytes.
  FValeurs.LierSet(AChemin, AVariable, ATaille, Sens(ALire));
  if (ALire) return;
  TypeByteSet defaut;
  // The tree operation takes a writable pointer, so the constant default is copied first; the
  // minimum keeps that copy inside the buffer when ATaille is larger.
  std::memcpy(defaut.Octets().data(), ADefaut, static_cast<size_t>(std::min(ATaille, TypeValeurProp::TailleSet)));
  FDefauts.LierSet(AChemin, defaut.Octets().data(), ATaille, sEcrire);
  TAutreInfo& info = AjouterInfo(AChemin, ADescription);
  // A set without a type descriptor is bound and described all the same; with no names,
  // GetValeurTexte shows it in encoded form.
  if (AType == nullptr) return;
  info.StrDuType = String(AType->Nom);
  // Names exist only for a set of an enumeration; a set of another element type keeps its type
  // name but an empty list.
  if (const PTypeInfo element = AType->Element; element && element->Kind == tkEnumeration) {
    info.ListeEnum.assign(element->NomsValeurs.begin(), element->NomsValeurs.end());
    info.MinEnum = static_cast<int32_t>(element->Min);
  }
}

// The first matching test wins: exact types come before kinds, so the later branches see only what
// the earlier ones let through. Each cast relies on AOption describing the field that both
// pointers address. An eight-byte floating-point option is bound as a date here; LierDouble is for
// wrappers that bind by hand.
void TOptionsWrapper::LierOptionDecrite(const TInfoOption& AOption, void* AVariable, const void* ADefaut, bool ALire) {
  const PTypeInfo type = AOption.Type;
  const StringView chemin = AOption.Chemin, description = AOption.Declaration.FDescription;
  if (type == TypeInfo<bool>()) {
    LierBoolean(chemin, *static_cast<bool*>(AVariable), *static_cast<const bool*>(ADefaut), description, ALire);
  } else if (type == TypeInfo<uint32_t>()) {
    LierCardinal(chemin, *static_cast<uint32_t*>(AVariable), *static_cast<const uint32_t*>(ADefaut), description,
                 ALire);
  } else if (type == TypeInfo<int32_t>()) {
    LierInteger(chemin, *static_cast<int32_t*>(AVariable), *static_cast<const int32_t*>(ADefaut), description, ALire);
  } else if (type == TypeInfo<String>()) {
    LierString(chemin, *static_cast<String*>(AVariable), *static_cast<const String*>(ADefaut), description, ALire);
  } else if (type->Kind == tkEnumeration && type->Taille <= 4) {
    LierEnum(chemin, AVariable, ADefaut, type, description, ALire);
  } else if (type->Kind == tkSet && AOption.Taille <= TypeValeurProp::TailleSet) {
    LierSet(chemin, AVariable, ADefaut, AOption.Taille, type, description, ALire);
  } else if (type->Kind == tkFloat && AOption.Taille == sizeof(TDateTime)) {
    // Only a double can be a date: a Single bound so would be read and written past its end.
    LierDateTime(chemin, *static_cast<TDateTime*>(AVariable), *static_cast<const TDateTime*>(ADefaut), description,
                 ALire);
  } else if (type->Kind == tkInt64 && AOption.Taille == sizeof(int64_t)) {
    LierInt64(chemin, *static_cast<int64_t*>(AVariable), *static_cast<const int64_t*>(ADefaut), description, ALire);
  }
  // Any other type (a record, an array...) is described but has no value in the trees.
}

// The record must already be constructed, because fields with operations are destroyed before
// being built again. Fields without a description keep their content, and default member
// initialisers of plain described fields are overwritten with zero bytes.
void MettreAZeroOptions(const TDescriptionOptions& ADescription, void* AEnregistrement) {
  for (const TInfoOption& option : ADescription.Options) {
    void* champ = static_cast<char*>(AEnregistrement) + option.Decalage;
    // A type with operations, unlike plain data, may own resources: clearing its bytes would lose
    // them and leave an object that was never constructed. Destroying then constructing in place
    // gives a valid empty value.
    if (const TOperationsValeur* operations = option.Type->Operations) {
      operations->Detruire(champ);
      operations->Construire(champ);
    } else {
      std::memset(champ, 0, static_cast<size_t>(option.Taille));
    }
  }
}

// --- The trees ---

void TOptionsWrapper::AjouterGroupe(StringView ANom) {
  // The test is made for each tree separately, and a group already there is left alone, so calling
  // this again does not discard its nested values.
  for (TProprietes* arbre : {&FValeurs, &FDefauts})
    if (!arbre->ProprieteExiste(ANom)) arbre->Ajouter(ANom, TypeValeurProp(std::shared_ptr<TProprietes>()));
}

void TOptionsWrapper::Vider() {
  FValeurs.Vider();
  FDefauts.Vider();
  FInfos.clear();
}

// Emptying first matters: a path read from a file but no longer bound by Lier would otherwise stay
// in the tree and be saved again. Edits not yet applied are lost.
void TOptionsWrapper::Initialiser() {
  Vider();
  Lier(false);
}

// FDefauts and FInfos are left untouched, and variables already set keep their new values if a
// later binding raises.
void TOptionsWrapper::Appliquer() { Lier(true); }

// --- Files ---

String TOptionsWrapper::GetNomFichier() const { return RepertoireInterneApplication() + FNom + u".xml"; }

bool TOptionsWrapper::Charger(StringView AFichier) {
  const String fichier = AFichier.empty() ? GetNomFichier() : String(AFichier);
  if (!CheminExiste(fichier)) return false;
  TBytes contenu;
  // A non-zero code means the content was refused or could not be read; the file then stays in
  // place, unlike one whose content turns out to be damaged.
  if (const int code = LireFichierProtege(fichier, kTailleMaxFichierOptions, contenu); code != 0) {
    OutputDebugString(Format(u"Fichier d'options ignoré (%s) : %s", {fichier, SysErrorMessage(code)}));
    return false;
  }
  // The question is put only when the program was started without arguments; with at least one,
  // the file is read without asking. Any answer other than Yes leaves the file and the values as
  // they are.
  if (TLigneDeCommande::ParamCount() == 0) {
    // Unseen, the question would be answered Yes: without a message service nobody is asked, and
    // the file is not read.
    if (!ObtenirPileGestionMessageSimple()) {
      OutputDebugString(Format(u"Fichier d'options ignoré (%s) : personne ne peut dire s'il doit être lu", {fichier}));
      return false;
    }
    const String question =
        LoadResString(RS_QuestionLectureOptionsDebut) + ClassName() + LoadResString(RS_QuestionLectureOptionsFin);
    if (AfficherMessageSimple(true, question, u"", GM_Erreur, BM_Oui | BM_Non, nullptr, false, true, EM_ParDefaut,
                              false) != mrYes)
      return false;
  }

  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(contenu);
  bool lu = false;
  try {
    lu = document->loadFromStream(flux);
  } catch (const Exception&) {
    lu = false;
  }
  // A parser that returns false, one that throws and a document without a root all end with a null
  // racine, and so share the same treatment.
  const Ref<IDOMElement> racine = lu ? document->documentElement() : nullptr;
  if (!racine) {
    MettreDeCoteFichierOptions(fichier);
    return false;
  }
  // This call stands outside the try blocks, so its exceptions go up to the caller. Only FValeurs
  // changes here; the live variables wait for Appliquer.
  TSauvegardeurXML::LireXML(FValeurs, Ref<IDOMNode>(racine));
  try {
    Appliquer();
  } catch (const EExceptionPropriete&) {
    MettreDeCoteFichierOptions(fichier);
    return false;
  }
  return true;
}

// The tree is written as it stands, without consulting the live variables: a wrapper whose trees
// were never filled saves no options, so Initialiser or a reading must come first.
void TOptionsWrapper::Sauver() {
  try {
    const Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
    EcrireXML(Ref<IDOMNode>(document->documentElement()));
    const String fichier = GetNomFichier();
    if (!CreerDossierApplication(DossierDuChemin(fichier))) return;
    // The document goes to the replacement's stream, and the option file is replaced only by the
    // call to Remplacer, after the whole document has been written. An exception before that skips
    // it.
    TRemplacementFichier remplacement(fichier);
    TXMLUtils::SauverDocument(document, remplacement.Flux(), true);
    remplacement.Remplacer(-1);
  } catch (const std::exception&) {
    // Saving options is a developer's convenience: the editor goes on whatever happens.
  }
}

void TOptionsWrapper::SupprimerFichier() { SupprimerFichierOrdinaire(GetNomFichier()); }

void TOptionsWrapper::EcrireXML(const Ref<IDOMNode>& ANoeud) { TSauvegardeurXML::EcrireXML(&FValeurs, ANoeud); }

// Unlike Charger, this lets a value of the wrong kind raise to the caller, as there is no file to
// set aside.
void TOptionsWrapper::LireXML(const Ref<IDOMNode>& ANoeud) {
  TSauvegardeurXML::LireXML(FValeurs, ANoeud);
  Appliquer();
}

// --- The editor's list ---

TProprietes::TypeCoupleEnumere TOptionsWrapper::Option(int32_t AIndice) const {
  // The tree has no direct access by position, so each call walks it from the start. Positions
  // shift when entries are added or removed, so an index should not be kept across such a change.
  int32_t i = 0;
  if (AIndice >= 0)
    for (TProprietes::TypeCoupleEnumere couple : FValeurs)
      if (i++ == AIndice) return couple;
  throw EListError(Format(SListIndexError, {AIndice}));
}

int32_t TOptionsWrapper::NbOptions() const {
  int32_t n = 0;
  for (TProprietes::TEnumerateurProprietes e = FValeurs.GetEnumerator(); e.MoveNext();) ++n;
  return n;
}

String TOptionsWrapper::GetNomOption(int32_t AIndice) const { return Option(AIndice).PathProp; }

String TOptionsWrapper::GetDescription(int32_t AIndice) const {
  const TAutreInfo* info = Info(Option(AIndice).PathProp);
  return info ? info->Description : String();
}

String TOptionsWrapper::GetNomType(int32_t AIndice) const {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  const TAutreInfo* info = Info(option.PathProp);
  // A declared name, known for enumerations and typed sets, is preferred; otherwise an enumeration
  // would show as the Integer that stores it.
  if (info && !info->StrDuType.empty()) return info->StrDuType;
  return String(kNomsGenres[option.ValeurProp.TypeProp()]);
}

String TOptionsWrapper::GetValeurTexte(int32_t AIndice) const {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  const TypeValeurProp& valeur = option.ValeurProp;
  const TAutreInfo* info = Info(option.PathProp);
  const bool avecNoms = info && !info->ListeEnum.empty();
  switch (valeur.TypeProp()) {
    case tvInteger: {
      // The names start at the lowest ordinal, so the rank is the distance from it: with MinEnum
      // 2, the value 3 gives rank 1, the second name. The 64-bit subtraction cannot overflow, and
      // a rank outside the list falls back to the number.
      const int64_t rang = static_cast<int64_t>(valeur.EnInteger()) - (avecNoms ? info->MinEnum : 0);
      if (avecNoms && rang >= 0 && rang < static_cast<int64_t>(info->ListeEnum.size()))
        return info->ListeEnum[static_cast<size_t>(rang)];
      return IntToStr(valeur.EnInteger());
    }
    case tvCardinal: return UIntToStr(valeur.EnCardinal());
    case tvInt64: return IntToStr(valeur.EnInt64());
    case tvDouble: return FloatToStr(valeur.EnDouble());
    case tvString: return valeur.EnString();
    case tvBoolean: return valeur.EnBoolean() ? u"TRUE" : u"FALSE";
    case tvProprietes: return u"...";
    case tvBlob: return u"Blob";
    case tvTDateTime: return DateTimeToStr(valeur.EnTDateTime());
    case tvSet: {
      const TypeByteSet ensemble = valeur.EnByteSet();
      if (!avecNoms) {
        TypeSetOfByte octets;
        octets.Octets = ensemble.Octets();
        String texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, octets);
        return texte;
      }
      // The stored bytes begin with the byte of the lowest element, as the set lies in memory.
      const int32_t base = info->MinEnum / 8 * 8;
      String texte = u"[";
      bool premier = true;
      // Every stored bit is examined, so members without a name still appear, as numbers. With
      // MinEnum 10 and three names, base is 8: bit 2 is member 10, rank 0, the first name, while
      // bit 5 is member 13, rank 3, past the list, and shows as "13".
      for (int32_t bit = 0; bit < TypeValeurProp::TailleSet * 8; ++bit) {
        if (!ensemble.Contient(static_cast<uint8_t>(bit))) continue;
        const int32_t membre = base + bit;
        const int32_t rang = membre - info->MinEnum;
        if (!premier) texte += u", ";
        premier = false;
        texte += rang >= 0 && rang < static_cast<int32_t>(info->ListeEnum.size())
                     ? info->ListeEnum[static_cast<size_t>(rang)]
                     : IntToStr(membre);
      }
      return texte + u"]";
    }
  }
  return {};
}

bool TOptionsWrapper::EstValeurParDefaut(int32_t AIndice) const {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  TypeValeurProp defaut;
  // An option without an entry in FDefauts counts as not being at its default.
  return FDefauts.ChercherValeur(option.PathProp, defaut) && defaut == option.ValeurProp;
}

void TOptionsWrapper::RetablirValeurParDefaut(int32_t AIndice) {
  const String chemin = Option(AIndice).PathProp;
  TypeValeurProp defaut;
  // Only the tree changes; without a stored default the current value stays.
  if (FDefauts.ChercherValeur(chemin, defaut)) FValeurs.Affecter(chemin, std::move(defaut));
}

void TOptionsWrapper::ModifierOption(int32_t AIndice, TForm* AFiche) {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  if (option.ValeurProp.TypeProp() == tvBoolean) {
    FValeurs.Affecter(option.PathProp, TypeValeurProp(!option.ValeurProp.EnBoolean()));
    return;
  }
  if (!FSaisie) return;
  // The editor works on a copy, so a refused change leaves FValeurs as it was.
  TypeValeurProp valeur = option.ValeurProp;
  const TAutreInfo* info = Info(option.PathProp);
  // Static so that both branches of the conditional below are lasting constant vectors, which
  // passes the names by reference without copying them.
  static const std::vector<String> kSansNoms;
  if (FSaisie->SaisirValeur(valeur,
                            Format(LoadResString(RS_ModificationOption_SS), {option.PathProp, GetNomType(AIndice)}),
                            AFiche, info ? info->ListeEnum : kSansNoms, info ? info->MinEnum : 0))
    FValeurs.Affecter(option.PathProp, std::move(valeur));
}

// --- The sets read at start-up ---

void TOptionsWrapper::EnregistrerClasse(const ClassInfo* AClasse) {
  std::vector<const ClassInfo*>& classes = GClassesEnregistrees.Obtenir();
  if (std::find(classes.begin(), classes.end(), AClasse) == classes.end()) classes.push_back(AClasse);
}

std::vector<const ClassInfo*> TOptionsWrapper::ClassesEnregistrees() { return GClassesEnregistrees.Obtenir(); }

void TOptionsWrapper::ChargerClassesEnregistrees() {
  // The list is taken and emptied before the first reading, so a class registered meanwhile does
  // not disturb the loop but waits for the next call. If a reading raises, the classes after it
  // are not read and are no longer registered.
  const std::vector<const ClassInfo*> classes = std::exchange(GClassesEnregistrees.Obtenir(), {});
  for (const ClassInfo* classe : classes) {
    std::unique_ptr<TOptionsWrapper> wrapper(classe->Creer<TOptionsWrapper>());
    if (wrapper) wrapper->Charger();
  }
}

}  // namespace orv
