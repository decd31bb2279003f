/*
 * Keeps a line's password twice, as the import will use it and as it was given. DefinirPolitique
 * sets the rules at the start of a run; for each value AffecterValeurSource lets the base class
 * check the text, then applies TexteRegles and empties what the rules refuse. The given copy
 * outlives that refusal, so advice can still be worked out from it until InitialiserValeur wipes
 * both.
 */
#include "import_export/utilisateurs/ChampImportMotDePasseOV.h"

#include <algorithm>

#include "foundation/text/Codage.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/utilisateurs/Chaines_ImportUtilisateurs.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "system/crypto/Offuscation.h"

namespace orv {

namespace {

constexpr StringView kRetourLigne = u"\r\n";

}  // namespace

TChampImportMotDePasseOV::TChampImportMotDePasseOV(String ANom)
    : TChampImportString(std::move(ANom), false, kLongueurMax) {}

TChampImportMotDePasseOV::~TChampImportMotDePasseOV() { EffacerChaine(FValeurSaisie); }

void TChampImportMotDePasseOV::InitialiserValeur() {
  EffacerChaine(FValeur);
  EffacerChaine(FValeurSaisie);
  TChampImportString::InitialiserValeur();
}

void TChampImportMotDePasseOV::DefinirPolitique(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions) {
  FLongueurMin = ATailleMin;
  FOptionsGeneration = AOptions;
  FLongueurMax = kLongueurMax;
  // A refused value falls back on FDefaut, so a default left there would be imported in its place.
  FDefaut.clear();
  FChainesInterdites.clear();
}

void TChampImportMotDePasseOV::AjouterChaineInterdite(StringView AChaine) {
  if (AChaine.empty()) return;
  // The list stays sorted and without duplicates: the same search finds a repeat and the place of
  // insertion.
  const auto place = std::lower_bound(FChainesInterdites.begin(), FChainesInterdites.end(), AChaine);
  if (place == FChainesInterdites.end() || *place != AChaine) FChainesInterdites.insert(place, String(AChaine));
}

String TChampImportMotDePasseOV::TexteRegles(StringView AValeur) const {
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  if (TUtilitaireMotDePasse::VerifContrainte(FLongueurMin, FOptionsGeneration, AValeur, FChainesInterdites, false,
                                             false, manquants, tropCourt, repetitions, chaines))
    return {};
  String lignes;
  const auto ajouter = [&lignes](const String& ALigne) { lignes.append(ALigne).append(kRetourLigne); };
  if (tropCourt) ajouter(Format(LoadResString(RS_MdpAuMoinsCaracteres), {FLongueurMin}));
  if (manquants.Contient(tcNum)) ajouter(LoadResString(RS_MdpNumerique));
  if (manquants.Contient(tcLet)) ajouter(LoadResString(RS_MdpLettre));
  if (manquants.Contient(tcSpe)) ajouter(LoadResString(RS_MdpSpecial));
  // The two cases share a message, so a value lacking both still gets a single line.
  if (manquants.Contient(tcMin) || manquants.Contient(tcMaj)) ajouter(LoadResString(RS_MdpCasse));
  if (chaines) ajouter(LoadResString(RS_MdpDifferent));
  // The heading goes only with at least one rule, because callers read an empty text as no rule
  // broken.
  if (lignes.empty()) return {};
  return String(kRetourLigne) + LoadResString(RS_MotDePasseDoit) + String(kRetourLigne) + lignes;
}

void TChampImportMotDePasseOV::AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat,
                                                    bool ACorriger) {
  // The text checks run on the value, but their messages show it masked.
  EffacerChaine(FValeurSaisie);
  // Taken before the base class can raise, so a text refused for its length is still there for the
  // advice.
  if (!AFormat.FIgnorerValeurs) FValeurSaisie = String(Trim(AValeur));
  try {
    TChampImportString::AffecterValeurSource(AValeur, AFormat, ACorriger);
  } catch (const EExceptionImportExportChaineTropLongue& e) {
    EffacerChaine(FValeur);
    // The mask keeps the length: 40 characters are reported as 40 stars.
    throw EExceptionImportExportChaineTropLongue(e.FSolution, e.FLongueurMax, String(e.FValeur.size(), u'*'));
  } catch (const EExceptionImportExportChaineTropCourte& e) {
    EffacerChaine(FValeur);
    throw EExceptionImportExportChaineTropCourte(e.FSolution, e.FLongueurMin, String(e.FValeur.size(), u'*'));
  } catch (const EExceptionImportExportTrim& e) {
    EffacerChaine(FValeur);
    // The two characters taken off make room for the quotes: a carried text of 10 gives 8 stars
    // between quotes.
    throw EExceptionImportExportTrim(e.FSolution, u"\"" + String(e.FValeur.size() - 2, u'*') + u"\"", e.Message());
  }
  if (!FValeur.empty() && !TexteRegles(FValeur).empty()) {
    EffacerChaine(FValeur);
    FValeur = FDefaut;
  }
}

}  // namespace orv
