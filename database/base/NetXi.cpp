/*
 * Carries the articles of one table to and from their stored form and applies changes made locally
 * or received as commands. Writing starts in Serialiser, which fixes the record count, and goes on
 * with a header and one marked record per article; reading fills a temporary article from the
 * record buffer and moves it into the table. Local changes are recorded and open the work session;
 * commands do neither, and swap the before and after hooks for a read hook while a base file is
 * read. The table's last ident links these paths, because a local creation takes the one after it.
 */
#include "database/base/NetXi.h"

#include <algorithm>

#include "database/base/BaseXi.h"
#include "database/base/Chaines_NetDonnees.h"
#include "database/base/DictionnaireConvertisseurs.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/ResultatsBase.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tables/HookXi.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {

namespace {

Ref<IErreur> ErreurNetXi(StringView AMessage) { return Creer<TErreur>(true, AMessage); }

Ref<IErreur> ErreurFmtNetXi(StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  return Creer<TErreur>(true, Format(AFormat, AArgs));
}

// Callers may pass the result of a step untested, nil when the step succeeded, as EcrireDonnees
// does with EcrireArticle. The unit's name is the only argument given to the format.
void AjouterSousNetXi(const Ref<IErreur>& AErreur, Ref<IErreur>& AResultat, StringView AFormat, StringView ANom) {
  AjouterResultatSousErreurFmt(Ref<IResultat>(AErreur), AResultat, AFormat, {ANom});
}

// Gives the temporary article back to its table whatever happens.
class TArticleTemporaireNetXi {
public:
  // Without a table there is no article either, and the destructor then has nothing to give back.
  // This lets LireArticle build one before it knows whether the record will be kept.
  TArticleTemporaireNetXi(TXiClientServeur_* ATable, bool AZero)
      : FTable(ATable), FArticle(ATable != nullptr ? ATable->PrendreArticleTemporaire(AZero) : nullptr) {}
  // A copy would give the same article back to the table twice, so the holder can be neither
  // copied nor assigned.
  TArticleTemporaireNetXi(const TArticleTemporaireNetXi&) = delete;
  TArticleTemporaireNetXi& operator=(const TArticleTemporaireNetXi&) = delete;
  ~TArticleTemporaireNetXi() {
    if (FArticle != nullptr) FTable->RendreArticleTemporaire(FArticle, true);
  }
  void* Article() const { return FArticle; }

private:
  TXiClientServeur_* FTable;
  void* FArticle;
};

// Does not return, which Creer, Modifier and Supprimer rely on: their next lines record the change
// as made.
[[noreturn]] void LeverResultatNetXi(const Ref<IResultat>& AResultat) { AResultat->CreerException()->Relancer(); }

}  // namespace

// ---- TActionPostLectureArticle

Ref<IErreur> TActionPostLectureArticle::DoExecuter(uint32_t ANumero) {
  // LireArticle calls Init before each conversion, so an action is active here only if something
  // activated it for the current record.
  if (!FActif) return nullptr;
  try {
    return Executer(ANumero);
  } catch (const std::exception& e) {
    // Turning the exception into an error lets LireArticle keep the article already added and run
    // the remaining actions. The exception's text is put after a fixed prefix.
    return ErreurNetXi(String(RS_ExceptionActionPostLecture) + MessageDe(e));
  }
}

// ---- TNetXi

TNetXi::TNetXi(TObjetInterfacable* ANetBase, TBaseXi* ABaseXi, TXiClientServeur_* ATable, StringView ANom,
               Ref<ISessionDeTravail> ASession, const TypeVersion& AVersion, int32_t ATailleMoyenne,
               bool ACacheServeurOptimise, Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree,
               TypeSensibiliteDonnees ASensibilite)
    : TCustomNetTable(ANetBase, ANom, AVersion, std::move(AChiffreur), APersistanceChiffree, ASensibilite),
      FTable(ATable),
      FBaseXi(ABaseXi),
      FSessionDeTravail(std::move(ASession)),
      FTailleBlocArticles(std::max(16384 / (std::max(ATailleMoyenne, 0) + 4), 1)),
      FCacheServeurOptimise(ACacheServeurOptimise) {
  // FTailleBlocArticles, set just above, is the number of articles that fit in 16384 bytes with 4
  // more bytes counted for each: an average size of 100 gives 16384 / 104 = 157. A negative
  // average counts as 0 and gives 4096, and an average above 16380 would give 0, so the result is
  // raised to 1. The delegate is set last, once the members are ready.
  if (DelegueInstalle()) FTable->SetDelegueModifications(Ref<IPersistanceXi>(this));
}

TNetXi::~TNetXi() {
  FActionsPostLecture.clear();
  // The table is not owned and must still exist here. Without this reset it would go on sending
  // its changes to a destroyed unit. The test is the constructor's, so a unit that did not install
  // itself leaves the table's delegate alone, provided the option bit has not changed in between.
  if (DelegueInstalle()) FTable->SetDelegueModifications(nullptr);
}

// A unit without stored base installs itself too. cOptionSansDelegue is a mask, not a bit number:
// options 6 leave the delegate installed, options 7 do not.
bool TNetXi::DelegueInstalle() const {
  if (FTable == nullptr) return false;
  return !InfosNetBase() || (InfosNetBase()->GetOptions() & cOptionSansDelegue) == 0;
}

// cEtatLectureBase is a bit number, hence the shift, unlike the option mask of DelegueInstalle.
// Without stored base nothing counts as being read, so commands run their before and after hooks.
bool TNetXi::EnLecture() const { return InfosNetBase() && (InfosNetBase()->GetEtat() & (1u << cEtatLectureBase)) != 0; }

String TNetXi::TexteHookRefusant() const {
  THookXi* hook = FTable != nullptr ? FTable->GetHookRefusant() : nullptr;
  return hook != nullptr ? hook->ToString() : String();
}

String TNetXi::MessageArticleInexistant() { return Format(RS_ArticleInexistantUnite_SS, {Nom(), ClassName()}); }

String TNetXi::GetNomClasseContenu() { return FTable != nullptr ? String(FTable->ClassName()) : String(); }

// The qualified call takes the count of TCustomXi itself, even when the table's class overrides
// the method.
int32_t TNetXi::NombreArticles() { return FTable != nullptr ? FTable->TCustomXi::NombreArticles() : 0; }

// ---- Writing

void TNetXi::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  if (GetActif()) {
    // An ident without article writes no record: it leaves the set so that the count stays the
    // number of records and the content reads back.
    if (FTable != nullptr) {
      // With idents 3, 7 and 9 asked for and no article left under 7, the set becomes 3 and 9 and
      // the count 2, which is what EcrireDonnees then finds to write.
      TypeEnsemble<uint32_t> presents;
      for (uint32_t ident : FIdentsEnvoiPartiel)
        if (FTable->NumeroDIdent(ident) != 0) presents.Ajouter(ident);
      FIdentsEnvoiPartiel = std::move(presents);
    }
    FNombreArticles = FIdentsEnvoiPartiel.Count();
  } else {
    FNombreArticles = NombreArticles();
  }
  // FNombreArticles has to be settled before this call, because the header carries it ahead of the
  // records.
  TCustomNetTable::Serialiser(AFormateur, AFormat);
}

// LireEntete reads these two values in the same order. The ident is unsigned but travels as a
// signed integer; the cast back on reading restores it, even above 2147483647.
Ref<IErreur> TNetXi::EcrireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation /*AFormat*/) {
  AFormateur.WriteLongInt(FTable != nullptr ? static_cast<int32_t>(FTable->GetDernierIdent()) : 0);
  AFormateur.WriteLongInt(FNombreArticles);
  return nullptr;
}

// An article's error is gathered and the writing goes on with the next one. Partial sending looks
// each ident up again and passes index 0, while a full writing numbers the records from 1.
Ref<IErreur> TNetXi::EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Ref<IErreur> erreur;
  if (FTable == nullptr) return erreur;
  if (GetActif()) {
    for (uint32_t ident : FIdentsEnvoiPartiel) {
      const uint32_t numero = FTable->NumeroDIdent(ident);
      if (numero != 0)
        AjouterSousNetXi(EcrireArticle(AFormateur, AFormat, numero, 0), erreur, RS_ErreurEcritureDonneesTable_S, Nom());
    }
    return erreur;
  }
  const TNumerosArticles numeros = FTable->GetNumeros();
  int32_t ecrits = 0;
  for (uint32_t numero : numeros) {
    ++ecrits;
    AjouterSousNetXi(EcrireArticle(AFormateur, AFormat, numero, ecrits), erreur, RS_ErreurEcritureDonneesTable_S,
                     Nom());
  }
  // The header already holds the count taken in Serialiser, so an article added or removed since
  // then would make the content unreadable. Records reduced to their "AnEc" marker count as
  // written, since the reader counts them too.
  if (ecrits != FNombreArticles)
    LeverExceptionNet<EExceptionEcritureFichier>(ErreurNetXi(RS_ErreurNombreArticlesEcrits));
  return erreur;
}

// Writes one marker whatever happens to the article, so that the number of records still matches
// the header. A missing article and a failed conversion both leave "AnEc" alone, with the reason
// in the returned error.
Ref<IErreur> TNetXi::EcrireArticle(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, uint32_t ANumero,
                                   int32_t AIndex) {
  const void* article = FTable->ContenuOuNil(ANumero);
  if (article == nullptr) {
    AFormateur.WriteLongInt(cMarqueurNonEcrit);
    Ref<ITraceurArticleNonEcrit> traceur;
    if (FBaseXi != nullptr && FBaseXi->Extensions().TryGet(traceur) && traceur) {
      try {
        traceur->ArticleNonEcrit(FTable, ANumero);
      } catch (...) {
        // The tracer only observes: its failure changes nothing to the writing.
      }
    }
    return ErreurNetXi(RS_DemandeEcritureArticleInexistant);
  }
  Ref<IErreur> erreur;
  int32_t marqueur = cMarqueurArticle;
  try {
    // An article that still has a local ident is not stored: the exception is caught below and the
    // record becomes "AnEc".
    if (TXiClientServeur_::EstIdentLocal(FTable->IdentDeContenu(article)))
      LeverExceptionNet<EExceptionSerialisationArticle>(
          ErreurNetXi(String(RS_ArticleLocalPour) + String(FTable->ClassName())));
    ConvertirVersStocke(erreur, article, false, AIndex);
  } catch (const EExceptionSerialisationArticle& e) {
    erreur = ErreurNetXi(e.Resultat() ? e.Resultat()->GetMessage() : e.Message());
    marqueur = cMarqueurNonEcrit;
  } catch (const std::exception& e) {
    erreur = ErreurNetXi(String(RS_ExceptionEgal) + MessageDe(e));
    marqueur = cMarqueurNonEcrit;
  }
  // The marker waits for the end of the conversion, because once "ArTi" is in the stream it cannot
  // be turned into "AnEc". An error the conversion returns without raising leaves "ArTi" in place:
  // the record is written and the error reported.
  AFormateur.WriteLongInt(marqueur);
  // This stays outside the try block: part of the record may already be in the stream, so a
  // failure here has to stop the writing instead of becoming an article error.
  if (marqueur == cMarqueurArticle) EcrireArticleStocke(AFormateur, AFormat);
  return erreur;
}

void TNetXi::EcrireArticleStocke(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  try {
    EcrireEnregistrement(AFormateur, AFormat);
  } catch (const std::exception& e) {
    LeverExceptionNet<EExceptionEcritureFichier>(ErreurNetXi(MessageDe(e)));
  }
}

// ---- Reading

Ref<IErreur> TNetXi::LireEntete(IFormatter& AFormateur, TypeClasseFormatSerialisation /*AFormat*/) {
  const auto dernierIdent = static_cast<uint32_t>(AFormateur.ReadLongInt());
  if (FTable != nullptr) FTable->SetDernierIdent(dernierIdent);
  FNombreArticles = AFormateur.ReadLongInt();
  // Records are loaded into an empty table only; a table that already has articles is accepted
  // just when the content announces none.
  if (FTable != nullptr && FTable->TCustomXi::NombreArticles() > 0 && FNombreArticles != 0)
    LeverExceptionNet<EExceptionLectureFichier>(ErreurFmtNetXi(RS_LectureTableContenantArticles_S, {Nom()}));
  // Every record takes four bytes at least: a count that the bytes left cannot hold is refused
  // before anything is read.
  int64_t restant = -1;
  // Stays at -1 when the formatter has no stream: then only a negative count is refused and no
  // memory is reserved. With 40 bytes left, 10 records are accepted and 11 refused.
  if (TStream* flux = AFormateur.GetFlux(); flux != nullptr) restant = flux->Size() - flux->Position();
  if (FNombreArticles < 0 || (restant >= 0 && FNombreArticles > restant / 4))
    LeverExceptionNet<EExceptionLectureFichier>(ErreurFmtNetXi(RS_NombreArticlesIncoherent_S, {Nom()}));
  // The articles' memory is taken in one block rather than in growing ones whose last stays partly
  // empty; a count that the stream does not back takes no more than four times its bytes left.
  if (FTable != nullptr && restant >= 0 && FNombreArticles > 0) FTable->PrevoirArticles(FNombreArticles, 4 * restant);
  return nullptr;
}

Ref<IErreur> TNetXi::LireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Ref<IErreur> erreur;
  for (int32_t i = 1; i <= FNombreArticles; ++i) {
    // The record is read before any test on the errors, because records follow one another without
    // index or length. Past cMaxErreursLecture the errors are dropped, but the reading must still
    // go through each record to reach what follows.
    Ref<IErreur> article = LireArticle(AFormateur, AFormat, i);
    if (!article) continue;
    if (erreur && static_cast<int32_t>(erreur->GetResultats().size()) >= cMaxErreursLecture) continue;
    AjouterSousNetXi(article, erreur, RS_LireDonneeErreurChargement_S, Nom());
  }
  return erreur;
}

Ref<IErreur> TNetXi::LireArticle(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, int32_t /*AIndex*/) {
  // The article is nil when there is no table; the record is still read, to move the stream past
  // it.
  TArticleTemporaireNetXi temporaire(FTable, true);
  void* article = temporaire.Article();
  const int32_t marqueur = AFormateur.ReadLongInt();
  // No body follows this marker, so the stream is already at the next record. The loss is noted in
  // the stored base's state as well as in the returned error.
  if (marqueur == cMarqueurNonEcrit) {
    if (InfosNetBase()) InfosNetBase()->PositionnerEtat(cEtatArticleNonEcrit);
    return ErreurFmtNetXi(RS_ArticleNonEcrit_S, {Nom()});
  }
  // Any other value means that the position in the stream is lost. The following records could not
  // be found either, so this raises instead of returning an error for one article.
  if (marqueur != cMarqueurArticle)
    LeverExceptionNet<EExceptionLectureFichier>(ErreurFmtNetXi(RS_CanaryArticleNonVerifie_S, {Nom()}));

  Ref<IErreur> erreur;
  try {
    LireArticleStocke(AFormateur, AFormat);
    // Without a table the record is only passed over.
    if (FTable == nullptr) return nullptr;
    // The temporary article is reset unless the conversion declares that it assigns the whole of
    // it; otherwise fields it leaves out would keep unset contents.
    if (!LectureAffecteToutLArticle()) FTable->ArticleVide(article);
    // Must come before the conversion, which is what activates the actions. Done later, it would
    // cancel them; left out, an action activated for one record would also run on the next.
    for (const auto& action : FActionsPostLecture) action->Init();
    Ref<IErreur> conversion;
    ConvertirVersArticle(conversion, article, false);
    // An abandoned record is consumed but not added, and no error is reported for it. The other
    // conversion errors do not stop the article from being added.
    if (conversion && Supports<IAbandonLectureArticle>(conversion)) return nullptr;
    AjouterSousNetXi(conversion, erreur, RS_LireArticleErreurConvertion_S, Nom());

    const uint32_t ident = FTable->IdentDeContenu(article);
    if (ident == 0) {
      AjouterSousNetXi(ErreurFmtNetXi(RS_LireArticleIdentZero_S, {Nom()}), erreur, RS_LireArticleErreurConvertion_S,
                       Nom());
      return erreur;
    }
    // A record may have a higher ident than the header announced. With 50 in the header and a
    // record of ident 57, the last ident becomes 57 and the next creation gets 58 instead of an
    // ident already taken.
    if (ident > FTable->GetDernierIdent()) FTable->SetDernierIdent(ident);
    // The read record is moved into the table (a refused one stays as it was, for RendreCleUnique).
    uint32_t numero = FTable->AjouterArticleEnDeplacant(article);
    if (numero == 0) {
      // The hook that refused the article may change its key, and the addition is then tried once
      // more. A second refusal drops the record with an error that names the hook.
      THookXi* hook = FTable->GetHookRefusant();
      if (hook != nullptr && hook->RendreCleUnique(article)) numero = FTable->AjouterArticleEnDeplacant(article);
    }
    if (numero == 0) {
      AjouterSousNetXi(ErreurFmtNetXi(RS_LireArticleErreurCreation_SS, {Nom(), TexteHookRefusant()}), erreur,
                       RS_LireArticleErreurConvertion_S, Nom());
      return erreur;
    }
    // The record's contents have been moved out of the temporary article, so the hook gets the
    // table's own article. The buffer still holds the stored record, for values that the
    // conversion did not carry over.
    AjouterSousNetXi(ApresLectureArticle(DonneesTampon(), static_cast<int32_t>(numero), FTable->ContenuOuNil(numero)),
                     erreur, RS_LireArticleErreurConvertion_S, Nom());
    for (const auto& action : FActionsPostLecture)
      AjouterSousNetXi(action->DoExecuter(numero), erreur, RS_LireArticleErreurConvertion_S, Nom());
  } catch (const EExceptionDeserialisationArticle& e) {
    // The record was read whole before the conversion failed, so the loading can go on with the
    // next one. Other exceptions are not caught here and leave the method.
    AjouterSousNetXi(ErreurNetXi(e.Resultat() ? e.Resultat()->GetMessage() : e.Message()), erreur,
                     RS_LireArticleErreurConvertion_S, Nom());
  }
  return erreur;
}

void TNetXi::LireArticleStocke(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  try {
    LireEnregistrement(AFormateur, AFormat);
  } catch (const std::exception&) {
    throw EExceptionLectureFichier(Ref<IResultat>());
  }
}

Ref<IErreur> TNetXi::ApresLecture() {
  Ref<IErreur> erreur;
  if (FTable == nullptr) return erreur;
  // Without stored base the loading counts as a real one. The converters' work on the table comes
  // after the initial articles, and only its errors are returned.
  if (FBaseXi != nullptr)
    FBaseXi->TraiterArticlesInitiaux(FTable->ClassType(), !InfosNetBase() || InfosNetBase()->EstChargementReel());
  if (FConvertisseurs != nullptr)
    AjouterSousNetXi(FConvertisseurs->TraiterPostTable(FTable->ClassType()), erreur, RS_ErreurConvertisseursPostTable_S,
                     Nom());
  return erreur;
}

// ---- Persistence

uint32_t TNetXi::Creer(void* AArticle) {
  // The ident is only tried here and becomes the table's last one after the addition. With a last
  // ident of 41 the article gets 42; if it is refused, 41 stays and the next creation gets 42
  // again. The table must exist, which holds when the call comes from the table as its delegate.
  const uint32_t ident = FTable->GetDernierIdent() + 1;
  FTable->SetIdentDeContenu(AArticle, ident);
  // Runs before the table changes, so an exception from the hook refuses the creation and leaves
  // nothing to undo.
  AvantCreation(AArticle);
  const uint32_t numero = FTable->AjouterArticle(AArticle);
  if (numero == 0) {
    auto resultat = ::orv::Creer<TResultatBaseCreationImpossible>(true);
    resultat->SetNetXi(this);
    if (FTable->GetDerniereErreur() == -2) resultat->SetInfosIndex(TexteHookRefusant());
    LeverResultatNetXi(Ref<IResultat>(resultat->CommeIResultat()));
  }
  FTable->SetDernierIdent(ident);
  EnregistrerCreation(numero);
  if (FSessionDeTravail) FSessionDeTravail->Ouvrir();
  ApresCreation(numero);
  // Gives the caller the article as the table now holds it, including what ApresCreation may have
  // changed there.
  FTable->LireArticle(numero, AArticle);
  return numero;
}

void TNetXi::Modifier(uint32_t ANumero, const void* AArticle) {
  AvantModification(ANumero, AArticle);
  if (!FTable->ModifierLocalement(ANumero, AArticle, true)) {
    auto resultat = ::orv::Creer<TResultatBaseModificationImpossible>(true);
    resultat->SetNetXi(this);
    if (FTable->GetDerniereErreur() == -5) resultat->SetInfosIndex(TexteHookRefusant());
    LeverResultatNetXi(Ref<IResultat>(resultat->CommeIResultat()));
  }
  // Recorded only once the table has accepted the change, so a refused one leaves no command
  // behind.
  EnregistrerModification(ANumero);
  if (FSessionDeTravail) FSessionDeTravail->Ouvrir();
  ApresModification(ANumero);
}

void TNetXi::Supprimer(const std::vector<uint32_t>& ANumeros) {
  AvantSuppression(ANumeros);
  // Recorded before the deletion, unlike creations and changes: afterwards the numbers no longer
  // lead to the articles.
  EnregistrerSuppression(ANumeros);
  if (!FTable->SupprimerArticles(ANumeros)) {
    auto resultat = ::orv::Creer<TResultatBaseSuppressionImpossible>(true);
    resultat->SetNetXi(this);
    LeverResultatNetXi(Ref<IResultat>(resultat->CommeIResultat()));
  }
  if (FSessionDeTravail) FSessionDeTravail->Ouvrir();
  ApresSuppression(ANumeros);
}

// ---- Commands

void TNetXi::TraiterCommandeArticle(Ref<IErreur>& AErreur, void* ADonnees, bool AModification, uint32_t AIdent) {
  AErreur = nullptr;
  if (FTable == nullptr) return;
  const bool lecture = EnLecture();
  // While a base file is read, the manager of initial articles, if the base has one, may forbid
  // creation commands for this table's class. Such a conflict raises instead of filling AErreur.
  if (!AModification && lecture && FBaseXi != nullptr) {
    TObject* objet = nullptr;
    if (FBaseXi->ObjetsParClasse().TryGet_(TGestionArticlesInitiauxEtCommandes::StaticClassType(), objet) &&
        objet != nullptr &&
        !static_cast<TGestionArticlesInitiauxEtCommandes*>(objet)->CreationCommandeAutorisee(FTable->ClassType()))
      throw EExceptionLectureConflitCommandeCreationArticleInitial(Ref<IResultat>());
  }
  uint32_t cible = 0;
  if (AModification) {
    cible = FTable->NumeroDIdent(AIdent);
    // A change aimed at an article that is no longer there is passed over, and AErreur stays nil.
    if (cible == 0) return;
  }
  // A creation starts from a zeroed article. A change needs no zeroing, because the current
  // article is loaded over it before the command's data is converted into it.
  TArticleTemporaireNetXi temporaire(FTable, !AModification);
  void* article = temporaire.Article();
  if (AModification) FTable->LireArticle(cible, article);
  AErreur = ConvertirLecture(ADonnees, article, AModification);
  // Outside the reading of a file, a creation that does not convert cleanly raises an exception
  // asking for the client to stop. In the other cases the error stays in AErreur and the command
  // goes on.
  if (!lecture && !AModification && AErreur)
    LeverExceptionNet<EExceptionArretClientNecessaire>(
        ErreurNetXi(ConcatenerResultats(Ref<IResultat>(AErreur), false, u"\r\n")));
  if (!lecture) {
    try {
      if (AModification)
        AvantModification(cible, article);
      else
        AvantCreation(article);
    } catch (...) {
      // The command was accepted by the server: a hook cannot refuse it here.
    }
  }
  const uint32_t ident = FTable->IdentDeContenu(article);
  if (!AModification) {
    const uint32_t numero = FTable->AjouterArticle(article);
    // The ident comes from the command, not from this table's sequence, so the last ident may have
    // to catch up: with 20 here and 25 in the command it becomes 25. A refused creation leaves it
    // unchanged.
    if (numero != 0 && ident > FTable->GetDernierIdent()) FTable->SetDernierIdent(ident);
    if (numero == 0) {
      // The table's error codes can be negative, as the tests in Creer and Modifier show; the
      // message gives the absolute value, so -5 appears as 5. This error replaces any conversion
      // error.
      AErreur = ErreurFmtNetXi(RS_TraiterCommandeErreurCreation, {Nom(), std::abs(FTable->GetDerniereErreur())});
      return;
    }
    // While a file is read, the article gets the same hook as one loaded by LireArticle, with the
    // command's data in place of the record buffer.
    if (lecture) {
      ApresLectureArticle(ADonnees, static_cast<int32_t>(numero), article);
    } else {
      try {
        ApresCreation(numero);
      } catch (...) {
        // The creation is made: a hook's failure does not undo it.
      }
    }
    return;
  }
  if (ident > FTable->GetDernierIdent()) FTable->SetDernierIdent(ident);
  if (!FTable->ModifierLocalement(cible, article, true)) {
    AErreur = ErreurFmtNetXi(RS_TraiterCommandeErreurModification, {Nom(), std::abs(FTable->GetDerniereErreur())});
    return;
  }
  if (lecture) {
    ApresLectureArticle(ADonnees, static_cast<int32_t>(cible), article);
  } else {
    try {
      ApresModification(cible);
    } catch (...) {
      // The change is made: a hook's failure does not undo it.
    }
  }
}

void TNetXi::TraiterCommandeSuppression(Ref<IErreur>& AErreur, const TNumerosArticles& ANumeros) {
  AErreur = nullptr;
  if (FTable == nullptr) return;
  const bool lecture = EnLecture();
  if (!lecture) {
    try {
      AvantSuppression(ANumeros);
    } catch (...) {
      // The command was accepted by the server: a hook cannot refuse it here.
    }
  }
  // The hooks around the deletion run only outside the reading of a file. On failure
  // ApresSuppression is skipped, and the message depends on whether more than one article was
  // asked for.
  if (!FTable->SupprimerArticles(ANumeros)) {
    AErreur = ErreurFmtNetXi(
        ANumeros.size() > 1 ? RS_TraiterCommandeErreurSuppressionMultiple : RS_TraiterCommandeErreurSuppression,
        {Nom(), std::abs(FTable->GetDerniereErreur())});
    return;
  }
  if (!lecture) {
    try {
      ApresSuppression(ANumeros);
    } catch (...) {
      // The deletion is made: a hook's failure does not undo it.
    }
  }
}

IChiffreurBase& TNetXi::ChiffreurChaines() {
  Ref<IChiffreurBase> chiffreur;
  if (FTable != nullptr && FTable->GetFournisseurChiffreurs())
    chiffreur = Interroger<IChiffreurBase>(FTable->GetFournisseurChiffreurs());
  // Also reached when the table has a provider that does not offer IChiffreurBase, which is why
  // this is a second test and not an else.
  if (!chiffreur) chiffreur = InfosArticle().ChiffreurBase;
  if (!chiffreur) throw Exception(String(RS_ChiffreurNonAssigne));
  // Both holders keep the cipher alive while it is used.
  return *chiffreur;
}

TypeChaineChiffree TNetXi::EnChaineChiffree(const TypeNetChaineChiffree& AValeur) {
  return AValeur.EnChaineChiffree(ChiffreurChaines());
}

TypeChaineChiffreeSensible TNetXi::EnChaineChiffreeSensible(const TypeNetChaineChiffreeSensible& AValeur,
                                                            TypeSensibiliteDonnees ASensibiliteAvant) {
  return AValeur.EnChaineChiffreeSensible(ChiffreurChaines(), ASensibiliteAvant);
}

void TNetXi::AjouterErreurConversionLecture(Ref<IErreur>& AResultat, StringView AMessage) {
  // This format takes two arguments, the unit's name and its class, so AjouterSousNetXi, which
  // passes only the name, cannot be used.
  AjouterResultatSousErreurFmt(Ref<IResultat>(ErreurNetXi(AMessage)), AResultat, RS_ErreurConversionDeserialisation_SS,
                               {Nom(), ClassName()});
}

void TNetXi::AjouterErreurConversionEcriture(Ref<IErreur>& AResultat, StringView AMessage) {
  AjouterSousNetXi(ErreurNetXi(AMessage), AResultat, RS_ErreurConversionSerialisation_S, Nom());
}

std::unique_ptr<TNetXi> CreerNetXi(const ClassInfo* AClasse, TObjetInterfacable* ANetBase, TBaseXi* ABaseXi,
                                   TXiClientServeur_* ATable, StringView ANom, Ref<ISessionDeTravail> ASession,
                                   const TypeVersion& AVersion, int32_t ATailleMoyenne, bool ACacheServeurOptimise,
                                   Ref<IChiffreurBase> AChiffreur, bool APersistanceChiffree,
                                   TypeSensibiliteDonnees ASensibilite) {
  // The nil test has to come first, as the other two go through the class. The last one refuses a
  // descendant that has no factory for these arguments, such as an abstract one.
  if (AClasse == nullptr || !AClasse->InheritsFrom(TNetXi::StaticClassType()) || !AClasse->EstInstanciable<TNetXi>())
    throw EInvalidCast(String(SInvalidCast));
  return std::unique_ptr<TNetXi>(AClasse->Creer<TNetXi>(ANetBase, ABaseXi, ATable, ANom, std::move(ASession), AVersion,
                                                        ATailleMoyenne, ACacheServeurOptimise, std::move(AChiffreur),
                                                        APersistanceChiffree, ASensibilite));
}

// ---- TPersistanceBidonPourIdentsAuto

uint32_t TPersistanceBidonPourIdentsAuto::Creer(void* AArticle) {
  // The table is used without a test and must outlive this object. Nothing is recorded and no
  // session is opened: the table alone is changed.
  FTable->SetIdentDeContenu(AArticle, FTable->NouvelIdent());
  const uint32_t numero = FTable->AjouterArticle(AArticle);
  if (numero == 0) {
    // Takes back the ident drawn above, so that a refused creation uses none up: from 41 to 42,
    // then back to 41. TNetXi::Creer needs no such step, as it moves the last ident only after
    // success.
    FTable->SetDernierIdent(FTable->GetDernierIdent() - 1);
    throw EExceptionCreationImpossible(FTable);
  }
  return numero;
}

void TPersistanceBidonPourIdentsAuto::Modifier(uint32_t ANumero, const void* AArticle) {
  if (!FTable->ModifierLocalement(ANumero, AArticle, true)) throw EExceptionModificationImpossible();
}

void TPersistanceBidonPourIdentsAuto::Supprimer(const std::vector<uint32_t>& ANumeros) {
  // The exception names the first number of the list, whichever one caused the failure, or 0 when
  // the list is empty.
  if (!FTable->SupprimerArticles(ANumeros))
    throw EExceptionArticleInexistant(FTable, ANumeros.empty() ? 0 : ANumeros.front());
}

String TPersistanceBidonPourIdentsAuto::GetNom() { return String(FTable->ClassName()) + u"_tmp"; }

}  // namespace orv
