/*
 * Keeps a users base, made of a base of tables and the stored base working on it, from its
 * creation to its release, and ties it to its file. CreerBase must come before reading, writing or
 * opening, which throw without a stored base. LireFichier and CreerFichier turn most exceptions
 * into a code and a message; OuvrirFichier builds on them to choose between reading, replacing and
 * creating. RemplacerFichier goes through the whole cycle twice, once on the incoming file and
 * once on its own. Subscribers hear of the pair through the dispatcher, after its creation and
 * before its release.
 */
#include "users/gestion/GestionBaseUtilisateurs.h"

#include "database/file/FichierNetBase.h"
#include "database/netbase/Chaines_NetBase.h"
#include "foundation/properties/AfficheurInformation.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "users/gestion/Chaines_Gestion.h"

namespace orv {

namespace {

inline constexpr StringView cExtensionCopieDatee = u".xprofils";

Ref<IResultat> ErreurGestionBase(StringView AMessage) {
  return Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, AMessage)));
}

// Being noreturn, it lets callers use FNetBaseUTI right after their check. They call it outside
// their try blocks, so a missing base reaches the caller as an exception and not as a reading
// failure.
[[noreturn]] void SansBaseUtilisateurs() { throw EExceptionNet(ErreurGestionBase(RS_FichierInvalide)); }

// The dated copy of an unreadable users-base file beside it, put on disk; false, and no partial copy
// left, when it cannot be made.
bool CopieDateeFichierUTI(StringView AChemin) {
  // The name is exact to the second: two copies made within the same second get the same one.
  const String cible =
      TPath::Make(DossierDuChemin(AChemin), FormatDateTime(u"yyyymmddhhnnss", Now()) + String(cExtensionCopieDatee));
  // Stays false until the copy is created, so a failure to open the source or to create the target
  // deletes nothing.
  bool copieOuverte = false;
  try {
    TFileStream source(String(AChemin), fmOpenRead | fmShareDenyNone);
    TFileStream copie(cible, fmCreate);
    copieOuverte = true;
    // Success needs every byte and then the flush to disk: 3000 bytes copied out of 4096 give
    // false without trying the flush.
    return CopierParTranchesNetBase(source, copie) == source.Size() && SynchroniserFichier(copie.Handle());
  } catch (const std::exception&) {
  }
  if (copieOuverte) SupprimerFichierOrdinaire(cible);
  return false;
}

}  // namespace

// ---- TGestionBaseUtilisateurs

TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(Ref<IInformationApplication> AInformationApplication,
                                                   Ref<IInstanciateurBase> AInstanciateur,
                                                   TGestionnaireInvocateursMultiples* AInvocateurs,
                                                   Ref<IInterface> ACollaborateur, const Ref<IDossierSpecial>& ADossier,
                                                   StringView AFichier, uint8_t AOptionBase)
    : TObjetInterfacable(true),
      FInformationApplication(std::move(AInformationApplication)),
      FInstanciateur(std::move(AInstanciateur)),
      FOptionBase(AOptionBase),
      FInvocateurs(AInvocateurs),
      FCollaborateur(std::move(ACollaborateur)) {
  // Without a file name or a folder FNomFichier stays empty, and OuvrirFichier then answers
  // ROF_SansFichier. No base is built here. The dispatcher is a plain pointer that must outlive
  // this object, since the destructor still announces the release on it.
  if (!AFichier.empty() && ADossier) FNomFichier = TPath::Make(ADossier->GetDossierInstance(), AFichier);
}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() {
  // An exception leaving a destructor would end the program. If a subscriber throws, LibererBase
  // has not yet freed the pair and the handler below does it; if the closing throws, the pair is
  // already gone and the resets do nothing.
  try {
    LibererBase();
  } catch (const std::exception&) {
    // A subscriber that fails on the release must not stop the base from going.
    FNetBaseUTI.reset();
    FBaseXiUTI.reset();
  }
}

void TGestionBaseUtilisateurs::InstancierPaire(uint8_t AGenreDistant, std::unique_ptr<TBaseXiUTI>& ABaseXiUTI,
                                               std::unique_ptr<TNetBaseUTI>& ANetBaseUTI) {
  if (!FInstanciateur) throw EInvalidCast(String(SInvalidCast));
  std::unique_ptr<TBaseXi> baseXi;
  std::unique_ptr<TNetBase> netBase;
  FInstanciateur->InstancierBase(AGenreDistant, baseXi, netBase);
  // Both halves are checked before either is released, so a wrong or missing one leaves the two
  // local pointers as owners and they free what was built. A null pointer casts to null and is
  // refused too.
  auto* baseXiUTI = dynamic_cast<TBaseXiUTI*>(baseXi.get());
  auto* netBaseUTI = dynamic_cast<TNetBaseUTI*>(netBase.get());
  // The stored base goes before the base of tables it works on.
  if (baseXiUTI == nullptr || netBaseUTI == nullptr) throw EInvalidCast(String(SInvalidCast));
  netBase.release();
  baseXi.release();
  // The stored base is replaced first, so an old pair held by the caller also goes in the right
  // order.
  ANetBaseUTI.reset(netBaseUTI);
  ABaseXiUTI.reset(baseXiUTI);
}

void TGestionBaseUtilisateurs::CreerBase() {
  // A pair still there is released first: its subscribers are told and it never outlives its tables.
  if (FNetBaseUTI || FBaseXiUTI) LibererBase();
  std::unique_ptr<TBaseXiUTI> baseXi;
  std::unique_ptr<TNetBaseUTI> netBase;
  // Built in locals: if this throws, the members stay empty instead of holding half a pair.
  InstancierPaire(0, baseXi, netBase);
  // The handler is in place before the base is announced or opens a file, as it is what turns a
  // refused lock into the exception that LireFichier and CreerFichier recognise.
  netBase->SetGestionResultatVerrouillage(
      Ref<IGestionResultatVerrouillageFichier>(Creer<TGestionnaireResultatVerrouillageFichierUTI>()));
  FBaseXiUTI = std::move(baseXi);
  FNetBaseUTI = std::move(netBase);
  if (FInvocateurs != nullptr) {
    TypeCreationBaseUtilisateurs creation;
    creation.BaseXiUTI = FBaseXiUTI.get();
    creation.NetBaseUTI = FNetBaseUTI.get();
    // The members already own the pair, so if a subscriber throws it stays in place until
    // LibererBase or the destructor frees it.
    FInvocateurs->GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Diffuser(creation);
  }
  FAvecBaseDistante = false;
}

void TGestionBaseUtilisateurs::LibererBase() {
  // Announced while both objects still exist, so that subscribers can detach from them.
  // RemplacerFichier and the destructor call this without checking for a base, so the pointers
  // sent may be null.
  if (FInvocateurs != nullptr) {
    TypeLiberationBaseUtilisateurs liberation;
    liberation.BaseXiUTI = FBaseXiUTI.get();
    liberation.NetBaseUTI = FNetBaseUTI.get();
    FInvocateurs->GetInvocateurEvenement<TEvenementLiberationBaseUtilisateurs>().Diffuser(liberation);
  }
  // Frees the pair on leaving, even if Fermer throws, and the stored base first. It is set up
  // after the announcement, so an exception from a subscriber leaves the pair untouched.
  struct TFinLiberation {
    TGestionBaseUtilisateurs* Gestion;
    ~TFinLiberation() {
      Gestion->FNetBaseUTI.reset();
      Gestion->FBaseXiUTI.reset();
    }
  } fin{this};
  if (FNetBaseUTI) FNetBaseUTI->Fermer();
}

void TGestionBaseUtilisateurs::CreerBaseDistante(std::unique_ptr<TBaseXiUTI>& ABaseXiUTI,
                                                 std::unique_ptr<TNetBaseUTI>& ANetBaseUTI) {
  // The pair belongs to the caller: it is neither stored here nor announced, and gets no lock
  // handler. The flag is set only if the creation succeeded.
  InstancierPaire(1, ABaseXiUTI, ANetBaseUTI);
  FAvecBaseDistante = true;
}

// ---- The transfer stream

void TGestionBaseUtilisateurs::EcrireBaseEtEtats(TStream& AStream) {
  if (!FNetBaseUTI) SansBaseUtilisateurs();
  TBinaryFormatter formateur(&TEncoding::UTF8(), &AStream, false);
  IFormatter& cible = static_cast<IBinaryFormatter&>(formateur);
  // A file object alone is not enough: its file must also be open to be copied from.
  if (FNetBaseUTI->Fichier() != nullptr && FNetBaseUTI->Fichier()->GetFichierOuvert() != nullptr) {
    FNetBaseUTI->EcrireFichierDans(cible);
  } else {
    // A base loaded from a stream has no file: its image is written the same way, as a block.
    Ref<IErreur> resultat;
    FNetBaseUTI->EcrireBase(resultat, &cible, TNetBase::cEcritureEnBloc, 2, 0, nullptr);
  }
  // The states follow the base directly, and LireBaseEtEtats relies on that order.
  FNetBaseUTI->EcrireEtatsServeurs(cible);
}

void TGestionBaseUtilisateurs::LireBaseEtEtats(TStream& AStream) {
  if (!FNetBaseUTI) SansBaseUtilisateurs();
  // Reading starts from the beginning wherever the stream stands, while the writer starts at the
  // current position. An image meant to be read back here must therefore be written at the start
  // of the stream.
  AStream.Seek(0, soBeginning);
  TBinaryFormatter formateur(&TEncoding::UTF8(), &AStream, false);
  IFormatter& source = static_cast<IBinaryFormatter&>(formateur);
  // Bit 0: the instanciator is told at the end; bit 1: the base comes as a block.
  FNetBaseUTI->LireBaseDepuisStream(source, nullptr, nullptr, 3, nullptr, nullptr);
  FNetBaseUTI->LireEtatsServeurs(source);
}

// ---- The users-base file

uint8_t TGestionBaseUtilisateurs::LireFichier(StringView ANomFichier, bool ALecture,
                                              const std::vector<TypeModeOuvertureFichier>& AModes, String& AMessage) {
  if (!FNetBaseUTI) SansBaseUtilisateurs();
  // Returns 0 when read, 1 when the lock was refused and 2 when the reading failed. OuvrirFichier
  // depends on the difference: it leaves a locked file alone, but may replace one that gave 2. The
  // handlers run from the particular to the general, so a refused lock never falls into the
  // reading failures.
  try {
    FNetBaseUTI->LireBaseDepuisFichiers(ANomFichier, AModes, nullptr, ALecture, nullptr, nullptr);
    return 0;
  } catch (const EExceptionVerrouillageFichier& e) {
    AMessage = e.Resultat() ? e.Resultat()->GetMessage() : e.Message();
    return 1;
  } catch (const EAbort&) {
    // Caught ahead of Exception so that an abort goes on to the caller instead of becoming a
    // message.
    throw;
  } catch (const EExceptionNet& e) {
    // The summary names the file without its folder, then a blank line separates it from the
    // detailed results.
    AMessage = Format(RS_LectureBaseUtilisateursImpossible_SS, {NomDuChemin(ANomFichier), e.Message()}) + u"\r\n\r\n" +
               ConcatenerResultats(e.Resultat(), false, u"\r\n");
    return 2;
  } catch (const Exception& e) {
    AMessage = Format(RS_LectureBaseUtilisateursImpossible_SS, {NomDuChemin(ANomFichier), e.Message()});
    return 2;
  }
}

bool TGestionBaseUtilisateurs::CreerFichier(String& AMessage, bool ACreation) {
  if (!FNetBaseUTI) SansBaseUtilisateurs();
  // A new file has to be written, so both choices allow writing; the shared read-only option
  // decides whether the opening is exclusive.
  const TypeModeOuvertureFichier mode =
      (FNetBaseUTI->OptionsOuvertureFichier() & TNetBaseUTI::cOuvertureLectureSeulePartagee) != 0
          ? GOF_LectureEcriture
          : GOF_LectureEcritureExclusive;
  try {
    Ref<IErreur> resultat;
    FNetBaseUTI->NouvelleBaseFichier(resultat, FNomFichier, {}, true, ACreation, {mode}, nullptr);
    return true;
  } catch (const EExceptionVerrouillageFichier& e) {
    AMessage = e.Resultat() ? e.Resultat()->GetMessage() : e.Message();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    AMessage = Format(RS_LectureBaseUtilisateursImpossible_SS, {FNomFichier, e.Message()});
  }
  return false;
}

uint8_t TGestionBaseUtilisateurs::OuvrirFichier(bool AEnregistrer, bool ACreation, bool ALecture) {
  // Tested before the base, so a manager without a file gets its answer even when no base was
  // created.
  if (FNomFichier.empty()) return ROF_SansFichier;
  if (!FNetBaseUTI) SansBaseUtilisateurs();
  String message;
  uint8_t code;
  if (FichierExiste(FNomFichier)) {
    const uint8_t options = FNetBaseUTI->OptionsOuvertureFichier();
    std::vector<TypeModeOuvertureFichier> modes;
    // The read-write mode comes first in the list: with both options set it holds
    // GOF_LectureEcriture then GOF_LectureSeule, with neither it is empty.
    if ((options & TNetBaseUTI::cOuvertureLectureEcriture) != 0) modes.push_back(GOF_LectureEcriture);
    if ((options & TNetBaseUTI::cOuvertureLectureSeulePartagee) != 0) modes.push_back(GOF_LectureSeule);
    switch (LireFichier(FNomFichier, ALecture, modes, message)) {
      case 0: code = ROF_Lu; break;
      // The file exists but could not be locked: it is kept, and the reason is shown at the end.
      case 1: code = ROF_Echec; break;
      default:
        // Shown at once because the next steps reuse the variable, and cleared so that the same
        // text does not appear again at the end.
        AfficherInformation(message);
        message.clear();
        // The unreadable file is replaced only once its copy is safe on disk: otherwise it may be
        // the only copy of the users base.
        if (!CopieDateeFichierUTI(FNomFichier)) {
          message = Format(RS_FichierProfilsConserve_S, {FNomFichier});
          code = ROF_Echec;
        } else {
          code = CreerFichier(message, ACreation) ? ROF_Remplace : ROF_Echec;
        }
        break;
    }
  } else {
    code = CreerFichier(message, ACreation) ? ROF_Cree : ROF_EchecCreation;
  }
  if (code == ROF_Lu || code == ROF_Remplace || code == ROF_Cree) {
    // Only a base that was read or created is saved. A failure here replaces the code and shows no
    // message, so the caller has to look at the code.
    if (AEnregistrer && !Enregistrer()) code = ROF_EchecEnregistrement;
  } else if (!message.empty()) {
    AfficherInformation(message);
  }
  return code;
}

bool TGestionBaseUtilisateurs::Enregistrer() {
  if (!FNetBaseUTI) return true;
  const TypeModeOuvertureFichier mode = FNetBaseUTI->GetModeOuverture();
  // Nothing can be written in these modes, which counts as success, like having no base. False
  // therefore means that a save was tried and threw.
  if (mode == GOF_Aucun || mode == GOF_LectureSeule || mode == GOF_LectureSeuleExclusive) return true;
  try {
    Ref<IErreur> resultat;
    FNetBaseUTI->Enregistrer(resultat, nullptr, 2, 0);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TGestionBaseUtilisateurs::RemplacerFichier(StringView ANomFichier) {
  // A fresh pair lets go of the file held so far, so that FNomFichier can be overwritten by the
  // copy.
  LibererBase();
  CreerBase();
  String message;
  // Starts as a failure, so that only a reading that ended well can lead to the copy.
  uint8_t lecture = 2;
  Ref<IErreur> copie;
  std::exception_ptr exception;
  try {
    lecture = LireFichier(ANomFichier, true, {GOF_LectureEcritureExclusive}, message);
    if (lecture == 0) FNetBaseUTI->EnregistrerCopie(copie, FNomFichier, 2, false, false, 0);
  } catch (...) {
    // Kept for later: the manager's own file must be opened again whatever happened, and only then
    // is the caller told.
    exception = std::current_exception();
  }
  // This pair is tied to the incoming file, so another is needed before returning to FNomFichier.
  LibererBase();
  CreerBase();
  const uint8_t code = OuvrirFichier(false, false, false);
  // The earliest cause is reported first: the exception, then the reading, the copy and the
  // reopening.
  if (exception) std::rethrow_exception(exception);
  if (lecture != 0) throw Exception(message);
  // A copy that failed left the old file: its base read back is not the one asked for.
  if (copie && copie->EstErreur()) throw Exception(ConcatenerResultats(Ref<IResultat>(copie), false, u"\r\n"));
  // ROF_Remplace fails as well: it would mean that the file just copied was unreadable and that a
  // new base took its place.
  if (code != ROF_Lu) throw Exception(String(RS_ErreurRelectureFichierProfils));
  return true;
}

bool TGestionBaseUtilisateurs::ImporterFichier(StringView ANomFichier, bool APolitiquesSecurite) {
  // The base offers no import service to merge a file into.
  (void)ANomFichier, (void)APolitiquesSecurite;
  return false;
}

// The formatter belongs to the open file: the caller must not free it, nor keep it after the file
// is closed or the base released. A base without an open file gives null.
IFormatter* TGestionBaseUtilisateurs::GetFormateurFichier() {
  if (!FNetBaseUTI || FNetBaseUTI->Fichier() == nullptr) return nullptr;
  TFichierReseau* fichier = FNetBaseUTI->Fichier()->GetFichierOuvert();
  return fichier == nullptr ? nullptr : static_cast<IFormatter*>(&fichier->Formateur());
}

// ---- TGestionnaireResultatVerrouillageFichierUTI

void TGestionnaireResultatVerrouillageFichierUTI::TraiterResultatVerrouillage(IFichierNetBase& AFichier, bool AReussi) {
  // A successful lock needs nothing. A refused one always ends in the exception below, which
  // becomes code 1 in LireFichier and false in CreerFichier.
  if (AReussi) return;
  const String chemin = AFichier.GetChemin();
  // The missing rights are the reason left when the file does not exist, as it could not be
  // created. An existing file is either marked read-only or taken to be in use.
  StringView texte = RS_DroitsEcritureFichierInsuffisants_S;
  if (FichierExiste(chemin))
    texte = FichierEnLectureSeule(chemin) ? RS_FichierEnLectureSeule_S : RS_FichierEnCoursUtilisation_S;
  throw EExceptionVerrouillageFichier(ErreurGestionBase(Format(texte, {NomDuChemin(chemin)})));
}

}  // namespace orv
