// Reading and writing a whole base, and appending command sections, for TFichierNetBase.
#include <algorithm>
#include <optional>

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"
#include "database/file/Chaines_ObjetFichierNetBase.h"
#include "database/file/FichierNetBase.h"
#include "foundation/logging/TraceSimple.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The state bits of the base that reading looks at or sets.
constexpr int32_t kEtatChargementFichierLectureNetBase = 7;
// When this bit is set, Lire does not install the reading formatter as the base's translator of
// unit names.
constexpr int32_t kEtatSansTraducteurLectureNetBase = 13;
// Set by LireCommandesFichier at the first command section it accepts, before that section's
// content is read, so it is set even when the section then proves to be cut.
constexpr int32_t kEtatCommandesLuesLectureNetBase = 14;

Ref<IResultat> ErreurLectureNetBase(const String& AMessage) {
  return Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, AMessage)));
}

// A nil base or nil infos counts as the bit being clear. ABit is a bit number, not a mask: 7 tests
// 0x80.
bool EtatLectureNetBase(IBaseFichierNetBase* ABase, int32_t ABit) {
  Ref<IInfosNetBase> infos = ABase ? ABase->GetInfosNetBase() : nullptr;
  return infos && (infos->GetEtat() & (1u << ABit)) != 0;
}

// Whether the command section at APosition of AFlux was cut short by the end of the stream (a
// crash during an append): its size field or its content goes beyond what the stream holds.
bool SectionCommandesTronqueeLectureNetBase(TStream& AFlux, int64_t APosition) {
  // The tag: an Int32 length, then "CMD"; then the UInt32 size of the content.
  constexpr int64_t kEntete = 4 + 3 + 4;
  const int64_t taille = AFlux.Size();
  // With a section at 100, the tag and size field fill bytes 100 to 110, so a stream shorter than
  // 111 bytes cannot even hold the header.
  if (APosition + kEntete > taille) return true;
  // The size field is the last 4 bytes of the header. This moves the stream, so the caller has to
  // seek again afterwards.
  AFlux.Seek(APosition + kEntete - 4, soBeginning);
  uint8_t octets[4] = {0, 0, 0, 0};
  if (AFlux.Read(octets, 4) != 4) return true;
  const uint32_t contenu =
      uint32_t(octets[0]) | uint32_t(octets[1]) << 8 | uint32_t(octets[2]) << 16 | uint32_t(octets[3]) << 24;
  // The content size is widened to 64 bits so that a large value cannot wrap. A section at 100
  // with 50 bytes of content ends at 161: a stream of 161 bytes holds it whole, one of 160 does
  // not.
  return APosition + kEntete + int64_t(contenu) > taille;
}

// Runs AEtape and maps its failures to the exceptions a read raises, collecting their results in
// AErreur under AMessage.
template <class F>
void EtapeLectureNetBase(Ref<IErreur>& AErreur, const String& AMessage, F&& AEtape) {
  // The specific handlers come before the general ones, so that a refusal or an abort keeps its
  // own type instead of becoming a plain reading error.
  try {
    AEtape();
  } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    throw;
  } catch (const EExceptionFichierManquant&) {
    throw;
  } catch (const EExceptionAbandonLecture& e) {
    // The result is collected in AErreur, but the exception goes on unchanged, with its own
    // result.
    AjouterResultatSousErreur(e.Resultat(), AErreur, AMessage);
    throw;
  } catch (const EExceptionFormatFichierInconnu& e) {
    // The type is kept, but the new exception carries AErreur, which Lire shares between its three
    // steps. The caller therefore also gets the non-fatal results of the earlier steps.
    AjouterResultatSousErreur(e.Resultat(), AErreur, AMessage);
    throw EExceptionFormatFichierInconnu(Ref<IResultat>(AErreur));
  } catch (const EExceptionNet& e) {
    AjouterResultatSousErreur(e.Resultat(), AErreur, AMessage);
    throw EExceptionLectureFichier(Ref<IResultat>(AErreur));
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    AjouterResultatSousErreur(ErreurLectureNetBase(MessageDe(e)), AErreur, AMessage);
    throw EExceptionLectureFichier(Ref<IResultat>(AErreur));
  }
}

}  // namespace

// ---- Reading

Ref<IResultat> TFichierNetBase::Lire(uint8_t AModeLecture, std::vector<String>* AClasses, IProgression* AProgression) {
  const String message = Format(RS_NetFichierLireErreurLecture_S, {FChemin});
  Ref<IErreur> erreur;
  // What an earlier read recorded is forgotten first. The new values are recorded only at the end
  // of LireCommandesFichier, so a read that fails before that leaves nothing pending.
  FFinLueCopie = FTailleLueCopie = -1;
  FOctetsIgnores = 0;
  TypeClasseNetFormatter classe = FListeNetFormatterClass ? FListeNetFormatterClass->ClassePourFichier(*this) : nullptr;
  if (!classe) throw EExceptionFormatFichierInconnu(ErreurLectureNetBase(String(RS_NetFichierLireFormatInconnu)));
  const bool chargement = EtatLectureNetBase(FNetBase, kEtatChargementFichierLectureNetBase);
  if (chargement && FNetBase) FNetBase->SetProduit(classe->Produit());

  // Runs on return and on any exception. The translator is withdrawn before the formatter is
  // destroyed, because the base was given that same formatter object. Traducteur stays false until
  // then, so a read that installed no translator does not clear one.
  struct TFinLectureNetBase {
    TFichierNetBase& Fichier;
    bool Traducteur = false;
    ~TFinLectureNetBase() {
      if (Traducteur && Fichier.FNetBase) Fichier.FNetBase->SetTraducteurNomNetDonnee(nullptr);
      Fichier.FFormateurLecture.reset();
    }
  } fin{*this};
  FFormateurLecture = classe->Creer(Ref<IVueFichierNetBase>(this), FListeNetFormatterClass->GetSource());
  FFormateurLecture->SetContexteSerialisation(FContexteSerialisation);
  // The open file may stand anywhere, for instance at its end after an append, so the read begins
  // by rewinding it.
  FFormateurLecture->GetFlux()->Seek(0, soBeginning);
  if (FNetBase && !EtatLectureNetBase(FNetBase, kEtatSansTraducteurLectureNetBase)) {
    FNetBase->SetTraducteurNomNetDonnee(Ref<INetTranslateurNomNetDonnee>(FFormateurLecture.get()));
    fin.Traducteur = true;
  }

  // The three steps share one stream and each starts where the previous one stopped, so their
  // order is that of the file. The end of the parameters is announced only once the header has
  // been read without an exception.
  EtapeLectureNetBase(erreur, message, [&] {
    AjouterResultatSousErreur(LireEnteteFichier(AModeLecture), erreur, message);
    if (FNetBase) FNetBase->FinLectureParametresBase();
  });
  // With 12 tables the maximum is 13. LireNetDonnees advances by one for each unit found in the
  // file, whether or not it yielded an object.
  if (AProgression && chargement && FNetBase) AProgression->SetMax(FNetBase->NombreNetTables() + 1);
  EtapeLectureNetBase(erreur, message,
                      [&] { AjouterResultatSousErreur(LireNetDonnees(AClasses, AProgression), erreur, message); });
  // Commands come last because they are replayed on the units the previous step has read.
  EtapeLectureNetBase(erreur, message, [&] { AjouterResultatSousErreur(LireCommandesFichier(), erreur, message); });
  return Ref<IResultat>(erreur);
}

Ref<IResultat> TFichierNetBase::LireEnteteFichier(uint8_t AModeLecture) {
  return FFormateurLecture->LireEntete(AModeLecture);
}

Ref<IResultat> TFichierNetBase::LireNetDonnees(std::vector<String>* AClasses, IProgression* AProgression) {
  Ref<IErreur> erreur;
  // A result returned for one unit is collected and the loop goes on with the next; only an
  // exception stops it. donnee starts as nil on each turn, so a unit that yields no object adds no
  // class name.
  while (FFormateurLecture->DonneeSuivante()) {
    TCustomNetDonnee* donnee = nullptr;
    Ref<IResultat> resultat = FFormateurLecture->LireNetDonnee(donnee);
    if (donnee && AClasses) {
      const String classe = donnee->GetNomClasseContenu();
      if (!classe.empty()) AClasses->push_back(classe);
    }
    AjouterResultatSousErreur(resultat, erreur, RS_ErreurLectureDonnees);
    if (AProgression) AProgression->Avancer(1);
  }
  return Ref<IResultat>(erreur);
}

Ref<IResultat> TFichierNetBase::LireCommandesFichier() {
  Ref<IErreur> erreur;
  const String message = Format(RS_ErreurDeLecture_S, {FChemin});
  TStream& flux = *FFormateurLecture->GetFlux();
  bool premiere = true;
  for (;;) {
    // Noted before the tag is consumed: a failure below needs the section's start, both to test
    // whether it was cut and to go back to it.
    const int64_t debut = flux.Position();
    Ref<IInterface> liste;
    try {
      if (!FFormateurLecture->CommandesSuivantes()) break;
      // The version check is made once, and only when the file holds a command section, so an
      // older file without commands is not refused here.
      if (premiere) {
        premiere = false;
        TypeVersion programme;
        Ref<IInfosNetBase> infos = FNetBase ? FNetBase->GetInfosNetBase() : nullptr;
        if (infos) {
          infos->GetVersionProgramme(programme);
          const TypeVersion fichier = infos->GetVersionFichier();
          // Only a file version strictly below the program's is refused, and only if the base does
          // not accept such commands. Both versions are built with the same arguments, so they are
          // compared at the same precision.
          if (TypeVersion::Comparer(TypeVersion(fichier, 2, true), TypeVersion(programme, 2, true)) < 0 &&
              !FNetBase->AccepteCommandesSurConversion())
            throw EExceptionLectureCommandesSurConversion(ErreurLectureNetBase(message));
          infos->PositionnerEtat(kEtatCommandesLuesLectureNetBase);
        }
      }
      AjouterResultatSousErreur(FFormateurLecture->LireCommandes(liste), erreur, message);
    } catch (const EExceptionLectureCommandesSurConversion&) {
      // Rethrown before the test for a cut section: otherwise a refusal raised on a section that
      // is also cut would be taken for the end of the file.
      throw;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      // A section cut short by the end of the file is an append a crash interrupted: what comes
      // before it is the base.
      if (!SectionCommandesTronqueeLectureNetBase(flux, debut)) throw;
      // Going back makes the position below the end of the last whole section. If whole sections
      // end at 500 and the file at 530, fin is 500 and 30 bytes are reported as ignored.
      flux.Seek(debut, soBeginning);
      break;
    }
    // Replayed outside the try block, so that a failing command is not mistaken for a cut section.
    // Each list is replayed before the next section is read.
    if (liste && FNetBase) FNetBase->RejouerCommandes(liste);
  }
  // Reading stops at the first position that holds no tag: behind it lies what an interrupted
  // append left (a cut section, or sections whose first tag was never validated).
  const int64_t fin = flux.Position();
  const int64_t taille = flux.Size();
  // Dropped bytes do not fail the read: they are traced and added to the collected results, so
  // Lire returns a result that is not nil although the base was read.
  if (fin < taille) {
    const String texte = Format(RS_FinDeFichierIgnoree_SDD, {FChemin, fin, taille - fin});
    OutputDebugString(texte);
    TTraceSimple::Tracer(kNomTraceNetBase, texte, 1);
    AjouterResultatSousErreur(ErreurLectureNetBase(texte), erreur, message);
  }
  // Recorded even when nothing was left behind, because CouperQueueNonValide relies on a known end
  // of the last whole section.
  RetenirFinLecture(fin, taille);
  return Ref<IResultat>(erreur);
}

// ---- Writing

Ref<IResultat> TFichierNetBase::Ecrire(IFormatter* ACible, uint8_t AModeSecret, TDateTime ADate, bool AEnBloc,
                                       bool ANotifierAvant, bool ANotifierApres, IProgression* AProgression,
                                       bool AReessayer) {
  // Only a physical writing failure is retried, once, after reopening the file. The second try
  // rebuilds the image from the start and may call the subscriber's AvantEcriture again; its own
  // failure goes to the caller.
  try {
    return EcrireUneFois(ACible, AModeSecret, ADate, AEnBloc, ANotifierAvant, ANotifierApres, AProgression);
  } catch (const EExceptionEcritureFichierPhysique&) {
    if (!AReessayer) throw;
  }
  Reouvrir(true);
  return EcrireUneFois(ACible, AModeSecret, ADate, AEnBloc, ANotifierAvant, ANotifierApres, AProgression);
}

Ref<IResultat> TFichierNetBase::EcrireUneFois(IFormatter* ACible, uint8_t AModeSecret, TDateTime ADate, bool AEnBloc,
                                              bool ANotifierAvant, bool ANotifierApres, IProgression* AProgression) {
  // Only a write into the file needs it open; a write to ACible works with the file closed.
  if (!ACible && !FFichierOuvert) Reouvrir(true);
  TMemoryStream image;
  // While the image stands in as the open file, the formatter, created on this object's view of
  // the file, writes to memory and the real file is left alone.
  std::unique_ptr<TFichierReseau> reel = SetFichierOuvert(CreerPossede<TFichierReseau>(&image, false));
  // In every case: the formatter and the image go, the real open file comes back.
  class TFinEcritureNetBase {
  public:
    TFinEcritureNetBase(TFichierNetBase& AFichier, std::unique_ptr<TFichierReseau>& AReel)
        : FFichier(AFichier), FReel(AReel) {}
    // The formatter goes first, while the stream it works on is still installed. The wrapper of
    // the image that SetFichierOuvert hands back is dropped at once.
    ~TFinEcritureNetBase() {
      FFichier.FFormateurEcriture.reset();
      FFichier.SetFichierOuvert(std::move(FReel));
    }

  private:
    TFichierNetBase& FFichier;
    std::unique_ptr<TFichierReseau>& FReel;
  };
  // Held in an optional so that it can be ended early: Vider has to find the real file back in
  // place, not the image. Declared after image and reel, it is also destroyed before them when an
  // exception such as EAbort passes.
  std::optional<TFinEcritureNetBase> fin(std::in_place, *this, reel);

  if (!ACible && FAbonneEcriture && ANotifierAvant && reel) {
    try {
      TStream& avant = *reel->Formateur().GetFlux();
      avant.Seek(0, soBeginning);
      FAbonneEcriture->AvantEcriture(avant);
    } catch (...) {
    }
  }
  const String message = Format(RS_NetFichierEcrireErreurEcriture_S, {FChemin});
  Ref<IErreur> erreur;
  try {
    // Having no writing class is returned as a result, not raised, and the file's content is left
    // as it was.
    TypeClasseNetFormatter classe = FListeNetFormatterClass ? FListeNetFormatterClass->GetClasseEcriture() : nullptr;
    if (!classe) {
      fin.reset();
      if (!ACible) Vider();
      return ErreurLectureNetBase(String(RS_NetFichierEcrireAucuneClasse));
    }
    FFormateurEcriture = classe->Creer(Ref<IVueFichierNetBase>(this), FListeNetFormatterClass->GetSource());
    FFormateurEcriture->SetContexteSerialisation(FContexteSerialisation);
    FFormateurEcriture->GetFlux()->SetPosition(0);
    AjouterResultatSousErreur(EcrireEnteteFichier(AModeSecret, ADate), erreur, message);
    AjouterResultatSousErreur(EcrireNetDonnees(AProgression), erreur, message);
    FFormateurEcriture.reset();
    LivrerImage(image, reel.get(), ACible, AEnBloc, ANotifierApres);
  } catch (const EExceptionEcritureFichierPhysique& e) {
    // Keeps its type because Ecrire retries on that type alone; the other failures below leave as
    // EExceptionEcritureFichier.
    AjouterResultatSousErreur(e.Resultat(), erreur, message);
    fin.reset();
    // A failure of this flush is dropped so that the first error is the one reported.
    if (!ACible) try {
        Vider();
      } catch (...) {
      }
    throw EExceptionEcritureFichierPhysique(Ref<IResultat>(erreur));
  } catch (const EExceptionNet& e) {
    AjouterResultatSousErreur(e.Resultat(), erreur, message);
    fin.reset();
    throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    AjouterResultatSousErreur(ErreurLectureNetBase(MessageDe(e)), erreur, message);
    fin.reset();
    throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
  }
  // The real file must be back before the flush below.
  fin.reset();
  if (!ACible) {
    try {
      Vider();
    } catch (const EExceptionEcritureFichierPhysique& e) {
      AjouterResultatSousErreur(e.Resultat(), erreur, message);
      throw EExceptionEcritureFichierPhysique(Ref<IResultat>(erreur));
    }
  }
  return Ref<IResultat>(erreur);
}

void TFichierNetBase::LivrerImage(TMemoryStream& AImage, TFichierReseau* AReel, IFormatter* ACible, bool AEnBloc,
                                  bool ANotifierApres) {
  const int64_t taille = AImage.Size();
  if (!ACible) {
    if (!AReel) throw EExceptionEcritureFichierPhysique(ErreurLectureNetBase(String(RS_FichierOuvertInvalide)));
    // Checked before the replacement starts, so a refusal leaves the file's content untouched.
    VerifierEcritureAutorisee(AReel);
    try {
      // A new file beside the base, on disk, then renamed over it: the old base stays whole until
      // the new one is complete.
      AReel->RemplacerContenu([&](TStream& ACibleFichier) {
        // Rewound inside the callback, so that the copy starts at the image's first byte whenever
        // it is called.
        AImage.SetPosition(0);
        // Raised from inside the callback, a short copy interrupts the replacement before the new
        // file can take the base's place.
        if (CopierParTranchesNetBase(AImage, ACibleFichier) != taille)
          throw EExceptionEcritureFichierPhysique(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
      });
    } catch (const EExceptionEcritureFichierPhysique&) {
      throw;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      // Any other standard exception becomes a physical failure, which also lets Ecrire retry
      // after it.
      throw EExceptionEcritureFichierPhysique(ErreurLectureNetBase(MessageDe(e)));
    }
    // A file saved whole holds no command section: its image ends with its last section.
    if (dynamic_cast<THandleStream*>(AReel->Formateur().GetFlux())) FFinSections = taille;
    if (FAbonneEcriture && ANotifierApres) {
      try {
        // The copy into the file left the image at its end, so it is rewound for the subscriber.
        AImage.SetPosition(0);
        FAbonneEcriture->ApresEcriture(AImage);
      } catch (...) {
      }
    }
    return;
  }
  AImage.SetPosition(0);
  if (AEnBloc) {
    // The block's length prefix is a UInt32, so a larger image is refused before anything is
    // written to the target. An image of 1000 bytes gives the length, 1000, followed by those 1000
    // bytes.
    if (taille > int64_t(UINT32_MAX))
      throw EExceptionEcritureFichierPhysique(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
    ACible->WriteLongWord(static_cast<uint32_t>(taille));
    ACible->WriteBuffer(AImage.Memory(), taille);
    return;
  }
  // Outside block mode the image goes in at the target stream's current position, without a
  // length.
  if (CopierParTranchesNetBase(AImage, *ACible->GetFlux()) != taille)
    throw EExceptionEcritureFichierPhysique(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
}

Ref<IResultat> TFichierNetBase::EcrireEnteteFichier(uint8_t AModeSecret, TDateTime ADate) {
  return FFormateurEcriture->EcrireEntete(AModeSecret, ADate);
}

Ref<IResultat> TFichierNetBase::EcrireNetDonnees(IProgression* AProgression) {
  Ref<IErreur> erreur;
  const String message = Format(RS_ErreurDEcriture_S, {FChemin});
  // The loop runs over a copy of the list, so a change to FNetDonnees while a unit is being
  // written does not invalidate the iteration.
  for (TCustomNetDonnee* d : std::vector<TCustomNetDonnee*>(FNetDonnees)) {
    try {
      AjouterResultatSousErreur(FFormateurEcriture->EcrireNetDonnee(*d), erreur, message);
    } catch (const EExceptionNet& e) {
      // An exception ends the write at this unit, whereas a returned result is only collected. The
      // one raised carries the results of the units before it too.
      AjouterResultatSousErreur(e.Resultat(), erreur, message);
      throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      AjouterResultatSousErreur(ErreurLectureNetBase(MessageDe(e)), erreur, message);
      throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
    }
    if (AProgression) AProgression->Avancer(1);
  }
  return Ref<IResultat>(erreur);
}

// ---- Appending commands

void TFichierNetBase::EcrireCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) {
  if (!FFichierOuvert)
    throw EExceptionEcritureFichier(ErreurLectureNetBase(Format(RS_NetFichierEcrireCommandesErreur_S, {FChemin})));
  // The selected commands are first gathered in one buffer, so that they reach the file as a
  // single append. Those without ACS_EcritureDansFichier or without bytes are left out.
  TMemoryStream commandes;
  for (const TypeCommandeSerialisee& c : ACommandes)
    if (c.Actions.Contient(ACS_EcritureDansFichier) && !c.Flux.empty())
      commandes.WriteBuffer(c.Flux.data(), static_cast<int64_t>(c.Flux.size()));
  // In every case the file is to be flushed.
  struct TMarqueNonVidee {
    // Set by the destructor, so also when the append raises or no command was selected. The
    // refusal of a closed file above comes before it and leaves the flag alone.
    bool& Marque;
    ~TMarqueNonVidee() { Marque = true; }
  } marque{FEcrituresNonVidees};
  int64_t tailleFichier = 0;
  try {
    TStream& flux = *GetFluxOuvert();
    auto* fichier = dynamic_cast<THandleStream*>(&flux);
    // A stream that is not a disk file takes the plain append below. So does an empty selection,
    // which writes nothing and only obtains the size; AjouterCommandesEnUneFois needs at least one
    // byte.
    if (fichier && commandes.Size() > 0) {
      tailleFichier = AjouterCommandesEnUneFois(*fichier, commandes);
    } else {
      flux.Seek(0, soEnd);
      commandes.SetPosition(0);
      const int64_t ecrits = CopierParTranchesNetBase(commandes, flux);
      tailleFichier = flux.Size();
      if (ecrits != commandes.Size())
        throw EExceptionEcritureFichier(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
    }
  } catch (const EExceptionEcritureFichier&) {
    throw;
  } catch (const EAbort&) {
    throw;
  } catch (const EExceptionNet& e) {
    throw EExceptionEcritureFichier(e.Resultat() ? e.Resultat() : ErreurLectureNetBase(e.Message()));
  } catch (const std::exception& e) {
    throw EExceptionEcritureFichier(ErreurLectureNetBase(MessageDe(e)));
  }
  // Reached only after a successful append, but also when no command was selected: the subscriber
  // then gets an empty stream.
  if (FAbonneEcriture) {
    try {
      commandes.SetPosition(0);
      FAbonneEcriture->CommandesAjoutees(commandes, tailleFichier);
    } catch (...) {
    }
  }
}

int64_t TFichierNetBase::AjouterCommandesEnUneFois(THandleStream& AFichier, TMemoryStream& ACommandes) {
  VerifierEcritureAutorisee(FFichierOuvert.get());
  // Bytes an interrupted append left behind the last whole section would hide what follows them.
  if (!CouperQueueNonValide())
    throw EExceptionEcritureFichier(ErreurLectureNetBase(Format(RS_NetFichierEcrireCommandesErreur_S, {FChemin})));
  // Taken after the cut, which may have shortened the file. It is both where the sections start
  // and where a failure cuts back to.
  const int64_t avant = AFichier.Size();
  const int64_t taille = ACommandes.Size();
  uint8_t* octets = static_cast<uint8_t*>(ACommandes.Memory());
  // The sections' first byte (the low byte of their first tag's length) is written last: until it
  // is on disk every reader stops before these sections, so a crash replays all of them or none.
  const uint8_t premier = octets[0];
  // A tag of length 3 is stored as 03 00 00 00, so clearing its first byte makes the length read
  // as 0. If that byte is already 0 there is nothing to hold back, and one write with one sync is
  // enough.
  const bool validationDifferee = premier != 0;
  try {
    if (validationDifferee) octets[0] = 0;
    AFichier.Seek(avant, soBeginning);
    ACommandes.SetPosition(0);
    const int64_t ecrits = CopierParTranchesNetBase(ACommandes, AFichier);
    // The buffer belongs to the caller, which later hands it to the subscriber, so the true byte
    // is put back as soon as the copy is done, before its length is checked.
    if (validationDifferee) octets[0] = premier;
    if (ecrits != taille) throw EExceptionEcritureFichier(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
    if (validationDifferee) {
      // The content must be on disk before the byte that validates it, otherwise a crash could
      // leave a valid tag in front of missing content. With 60 bytes added at 1000, bytes 1001 to
      // 1059 are secured before byte 1000 gets its value.
      if (!SynchroniserDonneesFichier(AFichier.Handle()))
        throw EExceptionEcritureFichier(ErreurLectureNetBase(String(RS_ErreurFlush)));
      AFichier.Seek(avant, soBeginning);
      if (AFichier.Write(&premier, 1) != 1)
        throw EExceptionEcritureFichier(ErreurLectureNetBase(String(RS_TailleEcriteNonValide)));
    }
    // Secures the validating byte, or the whole append when nothing was held back. The append
    // counts as done only after this.
    if (!SynchroniserDonneesFichier(AFichier.Handle()))
      throw EExceptionEcritureFichier(ErreurLectureNetBase(String(RS_ErreurFlush)));
  } catch (...) {
    // The copy may have raised while the byte was still cleared in the caller's buffer.
    if (validationDifferee) octets[0] = premier;
    // What was written is cut away now; when even that fails, before the next append.
    FFinSections = avant;
    // The answer is ignored because the original exception is the one to report.
    CouperQueueNonValide();
    throw;
  }
  FFinSections = avant + taille;
  // Writing the validating byte left the stream just behind the sections' first byte, so it is
  // moved back to the end.
  AFichier.Seek(FFinSections, soBeginning);
  return FFinSections;
}

}  // namespace orv
