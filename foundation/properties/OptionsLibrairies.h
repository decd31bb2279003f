// Options of the shared libraries ("Options Librairies"): debugging aids of
// the database engine and the network layer, traces, time-outs, theme
// switches. Read directly by the code they govern: OptionsLibrairies().reseau.TaillePaquetsFlux.
#pragma once

#include <cstdint>

#include "foundation/properties/OptionsDynamiques.h"
#include "platform/rtl/String.h"

namespace orv {

// What a false assertion does.
ORV_ENUMERATION(TypeOptionAssert, uint8_t, cAssertStd, cAssertAsmInt3, cAssertDialogue);
// How the engine numbers new articles (a shift shows numbering faults).
ORV_ENUMERATION(TypeOptionDecalage, uint8_t, cDecalageAucun, cDecalageAleatoire, cDecalageFixe);

struct TypeOptionsLibrairies {
  bool debug = false;
  struct {
    bool actif = false;
    uint32_t tracerblocs = 0;
  } trace;
  struct {
    bool debugxi = false;
    TypeOptionDecalage decalagenumeros = cDecalageAucun;
    bool verifximodifie = false;
    bool verifindexes = false;
    bool IgnoreCheckCurrent = true;
    bool autoriseZeroDansMasqueRecherche = true;
    int32_t SeuilSuppressionMultiple = 20;
    bool autoriseErreurGenreDansMasqueRecherche = false;
  } xi;
  struct {
    TypeOptionAssert OptionAssertThreadPrincipal = cAssertStd;
    TypeOptionAssert OptionAssertAutreThread = cAssertStd;
  } assertions;
  struct {
    bool affichageTrace = false;
    bool verificationpostlecture = false;
    bool boitechecktransactionclient = false;
    bool NouvelleBaseCommeExemple = false;
    bool VerifierDechiffrementALaLecture = false;
  } netbase;
  struct {
    bool coutVerificateurs = false;
  } database;
  struct {
    bool tracer = false;
    bool tracerpileappel = false;
    int32_t profondeurpileappels = -1;
  } resultatbase;
  struct {
    bool ActiverKeepAlive = true;
  } serveurhttp;
  struct {
    uint32_t TaillePaquetsFlux = 64;  // kilobytes
    uint32_t TraceChargementBase = 0;
    uint32_t TraceFormatEchangeServeur = 0;
    uint32_t TraceFormatEchangeClient = 0;
  } reseau;
  struct {
    int32_t DelaiAttenteMax = 300000;  // milliseconds, 0 for no limit
  } Interlocuteur;
  struct {
    bool CalculEmpreinteFluxComplet = false;
    bool OptimisationCacheActivee = true;
    bool TraceCalculFluxMinimal = false;
  } GestionTransfertFlux;
  struct {
    uint32_t DelaiEditabiliteDoubleClicMultilignes = 160;
    bool CheckCtrlOngletsEtAffichagesActivate = false;
  } GuiKerbel;
  struct {
    bool ValiderRequetes = false;
    bool ValiderReponses = false;
  } ServiceWeb;
  bool ComparaisonsParIcu = true;  // read at start-up only
  // Read and kept in option files; honoured only by test builds (see
  // JetonLoginFacultatif).
  bool TolererInenxistenceJetonLogin = false;
  bool AffichagesToujoursVisibles = false;
  bool EspionStructureKerbel = false;
  int32_t TempsRalentissementArretServiceWindows = 0;
  struct {
    bool themeactif = true;
    bool chargementdepuisfichier = false;
    String fichier;
    bool ModeSombre = false;
  } GestionThemesVCL;
  struct {
    bool Afficher = true;
  } SuggestionSaisieFormatRNVP;
  bool AutoriserParseurListeAutomatique = true;
  bool ForcerParseurListeAutomatique = false;
  struct {
    bool ActiverTraces = false;  // read at start-up only
  } GestionDeconnexions;
  bool DemarrerSurPlusPetitEcran = false;
  int32_t LimiteBlocsRangeurOnglets = 3000;
};

const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsLibrairies*);

// The process's options, holding the defaults until changed.
TypeOptionsLibrairies& OptionsLibrairies();

// Whether a missing login token is tolerated: the option
// TolererInenxistenceJetonLogin, in builds made for the client/server tests
// (ORV_CONSTRUCTION_TEST defined); never otherwise.
bool JetonLoginFacultatif();

}  // namespace orv
