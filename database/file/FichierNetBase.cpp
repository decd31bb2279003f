/*
 * Manages the physical file of a stored base: its path, opening, locking, copying, archiving and
 * the list of its units. Creer or Ouvrir sets FFichierOuvert and FModeOuverture, and
 * EcritureAutorisee uses both to decide whether this object may change the file. After a read,
 * RetenirFinLecture, or FinLectureCopie when a copy was read, records where the valid sections end
 * in FFinSections, and CouperQueueNonValide cuts what lies behind. Fermer forgets all these
 * positions, since they hold only for the file that was open.
 */
#include "database/file/FichierNetBase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"
#include "database/file/Chaines_ObjetFichierNetBase.h"
#include "foundation/logging/TraceSimple.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Zip.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

constexpr int64_t kTrancheCopieNetBase = 1048576;

std::filesystem::path CheminSystemeNetBase(StringView AChemin) { return std::filesystem::path(UTF8Encode(AChemin)); }

int64_t DelaiMaxOuvertureReglage() {
  TValeurRegistre valeur;
  uint32_t delai = 0;
  // The registry value counts only if it can be read as a 32-bit number and is not zero; in every
  // other case the built-in delay applies.
  if (LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, kValeurDelaiMaxOuvertureFichierNetBase, valeur) ==
          0 &&
      valeur.LireEntier32(delai) && delai != 0)
    return delai;
  return kDelaiMaxOuvertureFichierNetBaseMs;
}

Ref<IResultat> ErreurFichierNetBase(const String& AMessage) {
  return Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, AMessage)));
}

// Whether ANom is the name a save gives the new content of the file AFichier before renaming it
// over it: "." + the file's name + "." + six letters or digits.
bool EstSauvegardeInterrompue(const std::string& ANom, const std::string& AFichier) {
  constexpr size_t kSuffixe = 6;
  // The length is tested first so that the later indexes stay in range. For a file "base.x",
  // ".base.x.a1B2c3" matches: 6 + 2 + 6 = 14 characters, with dots at 0 and 7.
  if (ANom.size() != AFichier.size() + 2 + kSuffixe || ANom[0] != '.' ||
      ANom.compare(1, AFichier.size(), AFichier) != 0 || ANom[1 + AFichier.size()] != '.')
    return false;
  for (size_t i = ANom.size() - kSuffixe; i < ANom.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(ANom[i]))) return false;
  return true;
}

}  // namespace

int64_t CopierParTranchesNetBase(TStream& ASource, TStream& ACible) {
  // The buffer is sized to what remains after the current position, at most one slice and at least
  // one byte, so it is never empty. Copying starts at that position, so callers that want the
  // whole stream rewind it first.
  std::vector<uint8_t> tampon(
      static_cast<size_t>(std::clamp<int64_t>(ASource.Size() - ASource.Position(), 1, kTrancheCopieNetBase)));
  int64_t total = 0;
  for (;;) {
    const int64_t lus = ASource.Read(tampon.data(), static_cast<int64_t>(tampon.size()));
    if (lus <= 0) break;
    const int64_t ecrits = ACible.Write(tampon.data(), lus);
    total += ecrits;
    // A short write ends the copy without raising; callers notice it by comparing the returned
    // total with the size of the source.
    if (ecrits != lus) break;
  }
  return total;
}

TFichierNetBase::TFichierNetBase(bool AAutoLiberation, IBaseFichierNetBase* ANetBase, StringView AExtension)
    : TObjetInterfacable(AAutoLiberation),
      FExtension(AExtension),
      FNetBase(ANetBase),
      FDelaiMaxOuvertureMs(DelaiMaxOuvertureReglage()) {
  // A file object without a base is allowed; it then gets neither formatter classes nor a
  // serialisation context from here.
  if (FNetBase) {
    FListeNetFormatterClass = FNetBase->GetListeNetFormatterClass();
    FContexteSerialisation = FNetBase->GetContexteSerialisation();
  }
}

TFichierNetBase::~TFichierNetBase() {
  // The units are not owned and may live longer than this object, so their delete events must not
  // keep a pointer to it.
  for (TCustomNetDonnee* d : FNetDonnees)
    d->OnDelete().Retirer(PtrMethodeDe<&TFichierNetBase::SurDeleteNetDonnee>(this));
  FFormateurLecture.reset();
  FFormateurEcriture.reset();
  FFichierOuvert.reset();
}

// ---- Path

void TFichierNetBase::SetExtension(StringView AExtension) {
  FExtension = String(AExtension);
  // A path already set follows the new extension at once; an empty one stays empty instead of
  // becoming a bare extension.
  if (!FChemin.empty()) FChemin = CheminSansExtension(FChemin) + FExtension;
}

Ref<IResultat> TFichierNetBase::SetChemin(StringView AChemin, bool APrendreExtension) {
  if (AChemin.empty()) return nullptr;
  // FExtension always ends the stored path. If it is ".x", the path "d/a.bak" is stored as
  // "d/a.x"; with APrendreExtension, FExtension first becomes ".bak" and the path keeps it.
  if (APrendreExtension) {
    const String extension = ExtensionDuChemin(NomDuChemin(AChemin));
    if (!extension.empty()) FExtension = extension;
  }
  FChemin = CheminSansExtension(AChemin) + FExtension;
  return nullptr;
}

String TFichierNetBase::GetNomFichier() { return NomDuChemin(FChemin); }

bool TFichierNetBase::Existe() { return !FChemin.empty() && FichierExiste(FChemin); }

bool TFichierNetBase::Supprimer() {
  // A file that is already absent counts as deleted.
  if (!Existe()) return true;
  return SupprimerFichierOrdinaire(FChemin) == 0;
}

// ---- Open file

bool TFichierNetBase::EstValide() { return FFichierOuvert && FFichierOuvert->EstAccessible(); }

std::unique_ptr<TFichierReseau> TFichierNetBase::SetFichierOuvert(std::unique_ptr<TFichierReseau> AFichier) {
  // The previous file goes back to the caller, who then owns it. FModeOuverture is left as it was,
  // so EcritureAutorisee judges the new file by the mode of the last opening.
  std::swap(FFichierOuvert, AFichier);
  return AFichier;
}

TStream* TFichierNetBase::GetFluxOuvert() { return FFichierOuvert ? FFichierOuvert->Formateur().GetFlux() : nullptr; }

void TFichierNetBase::SetEncodageOuvert(const TEncoding* AEncodage) {
  if (FFichierOuvert) FFichierOuvert->Formateur().SetEncodage(AEncodage);
}

Ref<IBaseFichier> TFichierNetBase::GetBaseFichier() { return Ref<IBaseFichier>(FNetBase); }

Ref<IResultat> TFichierNetBase::Creer(TypeModeOuvertureFichier AMode) {
  Fermer();
  try {
    FFichierOuvert = CreerPossede<TFichierReseau>(FChemin, AMode, true, true, false);
  } catch (const std::exception& e) {
    return ErreurFichierNetBase(MessageDe(e));
  }
  // The mode must be set before the cleanup on the next line, which checks it through
  // EcritureAutorisee and would otherwise do nothing.
  FModeOuverture = AMode;
  SupprimerSauvegardesInterrompues();
  return nullptr;
}

Ref<IResultat> TFichierNetBase::Ouvrir(TypeModeOuvertureFichier AMode, bool AAttendre) {
  // An open file is kept as it is, even when AMode differs from its mode; call Fermer first to
  // change modes.
  if (FFichierOuvert) return nullptr;
  if (!Existe()) return ErreurFichierNetBase(Format(RS_FichierNExistePas_S, {FChemin}));
  try {
    FFichierOuvert = CreerPossede<TFichierReseau>(FChemin, AMode, false, false, AAttendre,
                                                  FNetBase ? FNetBase->GetAttente() : nullptr,
                                                  std::max<int64_t>(FDelaiMaxOuvertureMs, 1));
  } catch (const EAbort&) {
    // An abort passes through unchanged instead of becoming an error result.
    throw;
  } catch (const std::exception& e) {
    Ref<IErreur> erreur;
    AjouterResultatSousErreur(ErreurFichierNetBase(MessageDe(e)), erreur,
                              Format(RS_ImpossibleOuvrirFichierNetBase_S, {FChemin}));
    return Ref<IResultat>(erreur);
  }
  FModeOuverture = AMode;
  SupprimerSauvegardesInterrompues();
  return nullptr;
}

void TFichierNetBase::Fermer() {
  FFichierOuvert.reset();
  FModeOuverture = GOF_Aucun;
  // -1 means unknown. An offset kept from the previous file could make CouperQueueNonValide cut
  // the next one in the wrong place.
  FFinSections = -1;
  FFinLueCopie = -1;
  FTailleLueCopie = -1;
}

bool TFichierNetBase::EcritureAutorisee(TFichierReseau* AFichier) const {
  if (!AFichier) return false;
  // A stream that is not a disk file has no lock to hold, so writing to it is allowed whatever the
  // mode.
  if (!dynamic_cast<THandleStream*>(AFichier->Formateur().GetFlux())) return true;
  // Both conditions count: a writing mode without the lock is refused, and so is a lock held in a
  // reading mode.
  return (FModeOuverture == GOF_LectureEcriture || FModeOuverture == GOF_LectureEcritureExclusive) &&
         AFichier->DescripteurVerrou() >= 0;
}

void TFichierNetBase::VerifierEcritureAutorisee(TFichierReseau* AFichier) const {
  // A program that fell back to reading beside a writer would otherwise put its save in place of
  // the file the writer keeps appending to, and the writer's next commits would be lost.
  if (!EcritureAutorisee(AFichier))
    throw EExceptionEcritureFichierPhysique(ErreurFichierNetBase(Format(RS_EcritureRefuseeLectureSeule_S, {FChemin})));
}

bool TFichierNetBase::CouperQueueNonValide() {
  auto* fichier = FFichierOuvert ? dynamic_cast<THandleStream*>(FFichierOuvert->Formateur().GetFlux()) : nullptr;
  // True here means there is nothing to cut: no disk file, no known end of sections, or no right
  // to write.
  if (!fichier || FFinSections < 0 || !EcritureAutorisee(FFichierOuvert.get())) return true;
  try {
    const int64_t taille = fichier->Size();
    if (taille <= FFinSections) return true;
    fichier->SetSize(FFinSections);
    // The cut counts as done only once it has reached the disk; false tells the caller that it is
    // not certain.
    if (!SynchroniserFichier(fichier->Handle())) return false;
    const String trace = Format(RS_FinDeFichierCoupee_SDD, {FChemin, FFinSections, taille - FFinSections});
    OutputDebugString(trace);
    TTraceSimple::Tracer(kNomTraceNetBase, trace, 1);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TFichierNetBase::SupprimerSauvegardesInterrompues() {
  // Only the holder of the write lock cleans up. For another program, a file with such a name
  // could be the save its writer is producing at that moment.
  if (FChemin.empty() || !FFichierOuvert || !dynamic_cast<THandleStream*>(FFichierOuvert->Formateur().GetFlux()) ||
      !EcritureAutorisee(FFichierOuvert.get()))
    return;
  std::error_code ec;
  const std::filesystem::path chemin = CheminSystemeNetBase(FChemin);
  const std::string nom = chemin.filename().string();
  const std::filesystem::path dossier = chemin.has_parent_path() ? chemin.parent_path() : std::filesystem::path(".");
  // With the error code given, a folder that cannot be opened yields an empty loop instead of an
  // exception.
  for (const auto& entree : std::filesystem::directory_iterator(dossier, ec)) {
    const std::string candidat = entree.path().filename().string();
    if (!EstSauvegardeInterrompue(candidat, nom)) continue;
    const String complet = UTF8ToString(entree.path().string());
    if (SupprimerFichierOrdinaire(complet) == 0)
      TTraceSimple::Tracer(kNomTraceNetBase, Format(RS_SauvegardeInterrompueSupprimee_S, {complet}), 1);
  }
}

void TFichierNetBase::RetenirFinLecture(int64_t AFin, int64_t ATaille) {
  FOctetsIgnores = ATaille - AFin;
  auto* fichier = FFichierOuvert ? dynamic_cast<THandleStream*>(FFichierOuvert->Formateur().GetFlux()) : nullptr;
  if (fichier) {
    // The file itself was read.
    FFinSections = AFin;
    // Without the right to write this changes nothing, but FFinSections still records the end of
    // the valid part.
    CouperQueueNonValide();
    return;
  }
  // A copy (or bytes from elsewhere): kept until the provider of a copy of the locked file says so.
  FFinLueCopie = AFin;
  FTailleLueCopie = ATaille;
}

void TFichierNetBase::FinLectureCopie() {
  const int64_t fin = FFinLueCopie, taille = FTailleLueCopie;
  // Cleared before any test, so that one copy's positions are used at most once.
  FFinLueCopie = FTailleLueCopie = -1;
  auto* fichier = FFichierOuvert ? dynamic_cast<THandleStream*>(FFichierOuvert->Formateur().GetFlux()) : nullptr;
  if (!fichier || fin < 0) return;
  // The lock kept other writers out since the copy was made: the file still has the copy's size.
  try {
    // The offset was measured in the copy and holds for the file only while both have the same
    // length; otherwise nothing is cut.
    if (fichier->Size() != taille) return;
  } catch (const std::exception&) {
    return;
  }
  FFinSections = fin;
  CouperQueueNonValide();
}

void TFichierNetBase::Vider() {
  FEcrituresNonVidees = false;
  auto* fichier = FFichierOuvert ? dynamic_cast<THandleStream*>(FFichierOuvert->Formateur().GetFlux()) : nullptr;
  if (fichier && !SynchroniserFichier(fichier->Handle()))
    throw EExceptionEcritureFichierPhysique(ErreurFichierNetBase(String(RS_ErreurFlush)));
}

int64_t TFichierNetBase::GetTaille() {
  // The open stream is asked first; the disk is consulted only when no file is open, and a failure
  // there gives 0.
  if (TStream* flux = GetFluxOuvert()) return flux->Size();
  std::error_code ec;
  const auto taille = std::filesystem::file_size(CheminSystemeNetBase(FChemin), ec);
  return ec ? 0 : static_cast<int64_t>(taille);
}

int32_t TFichierNetBase::GetClasseEcritureInfo() {
  TypeClasseNetFormatter classe = FListeNetFormatterClass ? FListeNetFormatterClass->GetClasseEcriture() : nullptr;
  return classe ? classe->GetInfoEcriture() : 0;
}

void TFichierNetBase::Reouvrir(bool AAutorise) {
  if (EstValide()) return;
  if (!AAutorise) throw EExceptionEcritureFichier(ErreurFichierNetBase(String(RS_FichierOuvertInvalide)));
  // Needed even though the file is no longer valid: Ouvrir returns at once while FFichierOuvert is
  // set, and nothing would be reopened.
  Fermer();
  Ref<IResultat> resultat = Ouvrir(FNetBase ? FNetBase->GetModeOuverture() : GOF_LectureEcriture, false);
  if (resultat && resultat->EstErreur()) {
    Ref<IErreur> erreur;
    AjouterResultatSousErreur(resultat, erreur, RS_ReouvertureFichierImpossible);
    throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
  }
}

// ---- Copies and archives

namespace {

// Whether AChemin names the file at ACheminFichier (the same text, or the same file reached another way).
bool MemeFichierNetBase(StringView AChemin, StringView ACheminFichier) {
  if (AChemin.empty() || ACheminFichier.empty()) return false;
  // Equal texts settle the question without touching the disk. Otherwise the system compares the
  // files, which also recognises a link or a relative path; an error there counts as different
  // files.
  if (AChemin == ACheminFichier) return true;
  std::error_code ec;
  return std::filesystem::equivalent(CheminSystemeNetBase(AChemin), CheminSystemeNetBase(ACheminFichier), ec) && !ec;
}

}  // namespace

Ref<IResultat> TFichierNetBase::Copier(StringView ADestination, bool ADepuisDisque) {
  const String echec = Format(RS_ImpossibleCopierFichier_SS, {FChemin, String(ADestination)});
  try {
    // A copy over the base itself replaces it: only its writer may.
    if (MemeFichierNetBase(ADestination, FChemin)) VerifierEcritureAutorisee(FFichierOuvert.get());
    if (ADepuisDisque) {
      std::filesystem::copy_file(CheminSystemeNetBase(FChemin), CheminSystemeNetBase(ADestination),
                                 std::filesystem::copy_options::overwrite_existing);
    } else if (FFichierOuvert) {
      auto copie = CreerPossede<TFichierReseau>(String(ADestination), GOF_LectureEcriture, true, true, false);
      TStream& source = *GetFluxOuvert();
      // The position of the open stream is put back after the copy, so that a read or write in
      // progress elsewhere on it can go on from where it was.
      const int64_t position = source.Position();
      source.Seek(0, soBeginning);
      const int64_t copies = CopierParTranchesNetBase(source, *copie->Formateur().GetFlux());
      source.Seek(position, soBeginning);
      if (copies != source.Size()) return ErreurFichierNetBase(echec);
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Ref<IErreur> erreur;
    AjouterResultatSousErreur(ErreurFichierNetBase(MessageDe(e)), erreur, echec);
    return Ref<IResultat>(erreur);
  }
  return nullptr;
}

Ref<IResultat> TFichierNetBase::PreparerCible(StringView AChemin) {
  const String cible(AChemin);
  if (!FichierExiste(cible)) return nullptr;
  try {
    if (MemeFichierNetBase(cible, FChemin)) VerifierEcritureAutorisee(FFichierOuvert.get());
    // The object is not kept, so it is destroyed at the end of the statement. The point is to
    // learn now, as an error result, whether the target can be opened for writing.
    CreerPossede<TFichierReseau>(cible, GOF_LectureEcriture, true, true, false);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Ref<IErreur> erreur;
    AjouterResultatSousErreur(ErreurFichierNetBase(MessageDe(e)), erreur,
                              Format(RS_ImpossibleCopierFichier_SS, {FChemin, cible}));
    return Ref<IResultat>(erreur);
  }
  return nullptr;
}

void TFichierNetBase::EcrireDans(IFormatter& ACible, bool AEnBloc) {
  // Only a file opened by this call is closed at the end, on success and on failure alike; one
  // that was already open stays open.
  const bool ouvertIci = !FFichierOuvert;
  if (ouvertIci) {
    Ref<IResultat> resultat = Ouvrir(GOF_LectureSeule, true);
    if (resultat && resultat->EstErreur()) throw EExceptionLectureFichier(resultat);
  }
  try {
    TStream& source = *GetFluxOuvert();
    source.Seek(0, soBeginning);
    if (AEnBloc) {
      const int64_t taille = source.Size();
      // The block starts with its length in 32 bits, so a longer file must be refused before
      // anything is written.
      if (taille > int64_t(UINT32_MAX)) throw EWriteError(String(RS_TailleEcriteNonValide));
      ACible.WriteLongWord(static_cast<uint32_t>(taille));
      std::vector<uint8_t> tampon(static_cast<size_t>(std::min(std::max<int64_t>(taille, 1), kTrancheCopieNetBase)));
      for (int64_t reste = taille; reste > 0;) {
        // A file of 2500000 bytes goes out in slices of 1048576, 1048576 and 402848 bytes, which
        // add up to the length announced.
        const int64_t n = std::min<int64_t>(reste, static_cast<int64_t>(tampon.size()));
        source.ReadBuffer(tampon.data(), n);
        ACible.WriteBuffer(tampon.data(), n);
        reste -= n;
      }
    } else if (CopierParTranchesNetBase(source, *ACible.GetFlux()) != source.Size()) {
      throw EWriteError(String(RS_TailleEcriteNonValide));
    }
  } catch (...) {
    if (ouvertIci) Fermer();
    throw;
  }
  if (ouvertIci) Fermer();
}

bool TFichierNetBase::ArchiverDans(IZipper& AArchive, ITransformateurArchiveNetBase* ATransformateur, uint8_t AMode,
                                   TDateTime ADate, StringView ANomDansArchive) {
  if (!Existe()) return false;
  if (!FFichierOuvert) return true;
  TStream& source = *GetFluxOuvert();
  const String nom(ANomDansArchive);
  // The transformer runs when the mode asks for it or when a date is given; otherwise the bytes
  // are archived as they are.
  if (ATransformateur && (ATransformateur->TransformationDemandee(AMode) || ADate != 0)) {
    TMemoryStream transforme;
    source.Seek(0, soBeginning);
    ATransformateur->Transformer(source, transforme, AMode, ADate);
    AArchive.AjouterFlux(nom, transforme);
    return true;
  }
  AArchive.AjouterFlux(nom, source);
  // A disk file keeps its own times in the archive.
  int64_t secondes = 0;
  auto* fichier = dynamic_cast<THandleStream*>(&source);
  if (fichier && DateModificationFichier(fichier->Handle(), secondes)) {
    const int32_t dateDos = DateHeureDos(secondes);
    const int32_t index = AArchive.IndexOf(nom);
    // The date is changed only when the time could be expressed in DOS form (-1 says it could not)
    // and the entry is found in the archive.
    if (dateDos != -1 && index >= 0) AArchive.ChangerDateDerniereModification(index, dateDos);
  }
  return true;
}

// ---- Units

int32_t TFichierNetBase::AjouterNetDonnee(TCustomNetDonnee* ANetDonnee) {
  auto i = std::find(FNetDonnees.begin(), FNetDonnees.end(), ANetDonnee);
  // Adding a unit again returns its existing index and does not subscribe to its deletion a second
  // time.
  if (i != FNetDonnees.end()) return static_cast<int32_t>(i - FNetDonnees.begin());
  FNetDonnees.push_back(ANetDonnee);
  ANetDonnee->OnDelete().Ajouter(PtrMethodeDe<&TFichierNetBase::SurDeleteNetDonnee>(this), false);
  return static_cast<int32_t>(FNetDonnees.size() - 1);
}

void TFichierNetBase::SurDeleteNetDonnee(TCustomNetDonnee* ANetDonnee) {
  // Runs when a unit is being deleted, so that the list never holds a pointer to a dead unit.
  // Later units move down by one, so indexes returned by AjouterNetDonnee may no longer hold.
  FNetDonnees.erase(std::remove(FNetDonnees.begin(), FNetDonnees.end(), ANetDonnee), FNetDonnees.end());
}

void TFichierNetBase::PermuterNetDonnees(StringView ANom1, StringView ANom2) {
  auto parNom = [&](StringView ANom) {
    return std::find_if(FNetDonnees.begin(), FNetDonnees.end(),
                        [&](TCustomNetDonnee* ANetDonnee) { return ANetDonnee->Nom() == ANom; });
  };
  auto premier = parNom(ANom1);
  auto second = parNom(ANom2);
  // Nothing moves unless both names are found.
  if (premier != FNetDonnees.end() && second != FNetDonnees.end()) std::iter_swap(premier, second);
}

void TFichierNetBase::SetActif(bool AActif) {
  if (AActif == FEnvoiPartiel) return;
  // Only the units present at the switch are told; AjouterNetDonnee does not pass the current
  // state to one added later.
  FEnvoiPartiel = AActif;
  if (AActif)
    ActiverEnvoiPartiel();
  else
    DesactiverEnvoiPartiel();
}

void TFichierNetBase::ActiverEnvoiPartiel() {
  for (TCustomNetDonnee* d : FNetDonnees)
    if (Ref<INetEnvoiPartiel> envoi = Interroger<INetEnvoiPartiel>(d->CommeIInterface())) envoi->SetActif(true);
}

void TFichierNetBase::DesactiverEnvoiPartiel() {
  for (TCustomNetDonnee* d : FNetDonnees)
    if (Ref<INetEnvoiPartiel> envoi = Interroger<INetEnvoiPartiel>(d->CommeIInterface())) envoi->SetActif(false);
}

// ---- Parameters section

Ref<IResultat> TFichierNetBase::LireParametres(IFormatter&) { return nullptr; }
// By default nothing is written and, in the reader above, nothing is read.
void TFichierNetBase::EcrireParametres(IFormatter&) {}

void TFichierNetBase::LireParametres(IFormatter& AFormateur, uint32_t ATaille) {
  // The end is computed before reading, while the position is still the start of the section. From
  // 100 with ATaille 40 it is 140; if the reader stops at 125, the stream is moved to 140, where
  // the next section begins.
  const int64_t fin = AFormateur.GetFlux()->Position() + ATaille;
  Ref<IResultat> resultat = LireParametres(AFormateur);
  if (resultat && resultat->EstErreur()) throw EExceptionLectureFichier(resultat);
  // What the parameters reader left of the section is not this class's.
  if (AFormateur.GetFlux()->Position() < fin) AFormateur.GetFlux()->Seek(fin, soBeginning);
}

}  // namespace orv
