#include "screens/utilisateurs/TableAffUtilisateursConnectes.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_UtilisateursConnectes.h"
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"

namespace orv {

namespace {

bool EstRelais(const TypeAffUtilisateurConnecte& ALigne) { return ALigne.GenreClient == GAI_Relais; }

// The kinds of connection that are not a user's: no kind of user, always "Connecté".
bool EstServiceSansUtilisateur(const TypeAffUtilisateurConnecte& ALigne) {
  switch (ALigne.GenreClient) {
    case GAI_Relais:
    case GAI_ServeurHttp:
    case GAI_ServiceWeb:
    case GAI_ClientEchangeData: return true;
    default: return false;
  }
}

bool EstConnecteEnService(TypeStatutConnexion AStatut) {
  return AStatut == AutoriseModif || AStatut == AutoriseModifRestreinte || AStatut == AutoriseConsult;
}

String TexteUtilisateur(const TypeAffUtilisateurConnecte& ALigne, int32_t ANombreConnexionsRelais) {
  String texte;
  if (EstRelais(ALigne)) {
    if (ANombreConnexionsRelais <= 0)
      texte = LoadResString(RS_RelaisSansConnexion);
    else if (ANombreConnexionsRelais == 1)
      texte = LoadResString(RS_RelaisUneConnexion);
    else
      texte = Format(LoadResString(RS_RelaisPlusieursConnexions_d0), {ANombreConnexionsRelais});
  } else if (ALigne.GenreClient == GAI_ServeurHttp) {
    texte = GetLibelleProduit(ALigne.Produit) + LoadResString(RS_Net);
  } else {
    texte = ALigne.StrIdentite;
  }
  return texte.empty() ? LoadResString(RS_InformationNonDisponible) : texte;
}

String TexteBase(const TypeAffUtilisateurConnecte& ALigne) {
  if (EstRelais(ALigne)) return u"-";
  if (ALigne.StrBase.empty())
    return LoadResString(ALigne.GenreBaseDemandee == GBD_BaseLocaleClient ? RS_BaseLocaleClient
                                                                          : RS_InformationNonDisponible);
  switch (ALigne.GenreBaseDemandee) {
    case GBD_BaseAnneePrecedente: return Format(LoadResString(RS_AnneePrecedente), {ALigne.StrBase});
    case GBD_BaseArchive: return Format(LoadResString(RS_Archive), {ALigne.StrBase});
    case GBD_BaseSauvegarde: return Format(LoadResString(RS_Sauvegarde), {ALigne.StrBase});
    case GBD_BaseLocaleClient: return LoadResString(RS_BaseLocaleClient);
    default: return ALigne.StrBase;
  }
}

}  // namespace

TAffichageListeUtilisateurConnecte::TAffichageListeUtilisateurConnecte(THorloge AMaintenant)
    : FMaintenant(AMaintenant ? std::move(AMaintenant) : THorloge([] { return Now(); })) {
  DeclarerChamps(u"Pere", u"", u"Deployable", u"Deploye", u"ValeurTri", u"Visible");
}

String TAffichageListeUtilisateurConnecte::TexteMode(uint8_t AGenreUtilisateur) {
  switch (AGenreUtilisateur) {
    case 0: return LoadResString(RS_Administratif);
    case 1: return LoadResString(RS_Enseignant);
    case 2: return LoadResString(RS_ModeVieScolaire);
    default: return {};
  }
}

void TAffichageListeUtilisateurConnecte::CalculerTextes(TypeAffUtilisateurConnecte& ALigne,
                                                        int32_t ANombreConnexionsRelais) const {
  auto& t = ALigne.StrAffiche;
  t[TCUC_Poste] = ALigne.Poste;
  t[TCUC_NomUtil] = TexteUtilisateur(ALigne, ANombreConnexionsRelais);
  t[TCUC_Base] = TexteBase(ALigne);
  t[TCUC_Mode] = EstServiceSansUtilisateur(ALigne) ? String(u"-") : TexteMode(ALigne.GenreUtilisateur);
  if (EstServiceSansUtilisateur(ALigne))
    t[TCUC_EtatCnx] = LoadResString(RS_EtatConnecte);
  else if (ALigne.ModeExclusif)
    t[TCUC_EtatCnx] = LoadResString(RS_ConnecteExclusif);
  else if (FServeurModeExclusif && (ALigne.Statut == AutoriseModif || ALigne.Statut == AutoriseModifRestreinte))
    t[TCUC_EtatCnx] = LoadResString(RS_ConsultationTemporaire);
  else
    t[TCUC_EtatCnx] = LibelleEtatConnexion(ALigne.Statut);
  if (ALigne.HeureConnexion == 0) {
    t[TCUC_DureeCnx] = u"-";
  } else if (EstConnecteEnService(ALigne.Statut)) {
    const TDateTime ecoule = std::max<TDateTime>(0, FMaintenant() - ALigne.HeureConnexion);
    const auto jours = static_cast<int32_t>(std::floor(ecoule));
    String texte;
    if (jours > 1)
      texte = Format(LoadResString(RS_Jours_d0), {jours});
    else if (jours == 1)
      texte = Format(LoadResString(RS_Jour_d0), {jours});
    t[TCUC_DureeCnx] = texte + TimeToStr(ecoule - jours);
  } else {
    t[TCUC_DureeCnx].clear();
  }
  t[TCUC_Appli].clear();
}

void TAffichageListeUtilisateurConnecte::Actualiser(IServiceInfosServeur* AService) {
  Vider();
  FRelaisEnAttente.reset();
  FLignesMode.clear();
  FLignesRelais.clear();
  if (AService) {
    try {
      TAffUtilisateurConnecteDynArray sessions;
      bool exclusif = false;
      TypeFiltresAffSession filtres;
      filtres.Inclure(FAS_ClientExecutable);
      AService->GetInfosClientsConnectes(filtres, exclusif, sessions);
      FServeurModeExclusif = exclusif;
      // A relay's own row (direct) just before the clients it carries, then by kind of user and name.
      std::stable_sort(sessions.begin(), sessions.end(),
                       [](const TypeAffUtilisateurConnecte& AA, const TypeAffUtilisateurConnecte& AB) {
                         if (AA.IdentifiantPasserelle != AB.IdentifiantPasserelle)
                           return AA.IdentifiantPasserelle < AB.IdentifiantPasserelle;
                         if (AA.ConnexionDirecte != AB.ConnexionDirecte) return AA.ConnexionDirecte;
                         if (AA.GenreUtilisateur != AB.GenreUtilisateur)
                           return AA.GenreUtilisateur < AB.GenreUtilisateur;
                         return AA.StrIdentite < AB.StrIdentite;
                       });
      for (const TypeAffUtilisateurConnecte& session : sessions) {
        int32_t connexions = 0;
        if (EstRelais(session))
          connexions = static_cast<int32_t>(
              std::count_if(sessions.begin(), sessions.end(), [&session](const TypeAffUtilisateurConnecte& AAutre) {
                return AAutre.IdentifiantPasserelle == session.IdentifiantPasserelle && !AAutre.ConnexionDirecte;
              }));
        AjouterLigne(session, connexions);
      }
    } catch (const std::exception&) {
      // The list stays as far as it was built.
    }
  }
  RecalculerVisibilite();
  ActualiserIndex();
}

void TAffichageListeUtilisateurConnecte::AjouterLigne(const TypeAffUtilisateurConnecte& ASession,
                                                      int32_t ANombreConnexionsRelais) {
  TypeAffUtilisateurConnecte ligne;
  InitialiserContenu(ligne);
  ligne.ConnexionDirecte = ASession.ConnexionDirecte;
  ligne.IdentifiantPasserelle = ASession.IdentifiantPasserelle;
  ligne.IdSession = ASession.IdSession;
  ligne.IdentUtilisateur = ASession.IdentUtilisateur;
  ligne.GenreClient = ASession.GenreClient;
  ligne.Statut = ASession.Statut;
  ligne.Produit = ASession.Produit;
  ligne.Poste = ASession.Poste;
  ligne.Espace = ASession.Espace;
  ligne.StrVersion = ASession.StrVersion;
  ligne.StrIdentite = ASession.StrIdentite;
  ligne.StrBase = ASession.StrBase;
  ligne.GenreBaseDemandee = ASession.GenreBaseDemandee;
  ligne.GenreUtilisateur = ASession.GenreUtilisateur;
  ligne.HeureConnexion = ASession.HeureConnexion;
  ligne.ModeExclusif = ASession.ModeExclusif;
  ligne.ModeExclusifVerrouille = ASession.ModeExclusifVerrouille;
  ligne.Version = ASession.Version;
  ligne.Visible = true;
  ligne.Deploye = true;
  CalculerTextes(ligne, ANombreConnexionsRelais);
  if (EstRelais(ligne) && ligne.ConnexionDirecte && ANombreConnexionsRelais > 0) {
    FRelaisEnAttente = ligne;
    return;
  }
  if (FGroupeParMode) ligne.Pere = LigneMode(ligne.GenreUtilisateur);
  if (!ligne.ConnexionDirecte) ligne.Pere = LigneRelais(ligne);
  AjouterArticle(&ligne);
}

uint32_t TAffichageListeUtilisateurConnecte::LigneMode(uint8_t AGenreUtilisateur) {
  const auto trouvee = FLignesMode.find(AGenreUtilisateur);
  if (trouvee != FLignesMode.end()) return trouvee->second;
  TypeAffUtilisateurConnecte groupe;
  InitialiserContenu(groupe);
  groupe.GenreUtilisateur = AGenreUtilisateur;
  groupe.GenreCumul = gcuc_mode;
  groupe.Deploye = true;
  groupe.Deployable = true;
  groupe.Visible = true;
  groupe.StrAffiche[TCUC_Mode] = TexteMode(AGenreUtilisateur);
  const uint32_t numero = AjouterArticle(&groupe);
  FLignesMode.emplace(AGenreUtilisateur, numero);
  return numero;
}

uint32_t TAffichageListeUtilisateurConnecte::LigneRelais(const TypeAffUtilisateurConnecte& ALigne) {
  // A client whose relay was not seen: it stays at the top level (or under its kind of user).
  if (!FRelaisEnAttente || FRelaisEnAttente->IdentifiantPasserelle != ALigne.IdentifiantPasserelle) return ALigne.Pere;
  TypeAffUtilisateurConnecte relais = *FRelaisEnAttente;
  if (FGroupeParMode) {
    relais.GenreUtilisateur = ALigne.GenreUtilisateur;
    relais.Pere = ALigne.Pere;
  }
  const auto cle = std::make_pair(relais.IdentifiantPasserelle, relais.GenreUtilisateur);
  const auto trouvee = FLignesRelais.find(cle);
  if (trouvee != FLignesRelais.end()) return trouvee->second;
  relais.Deploye = true;
  relais.Deployable = true;
  relais.GenreCumul = gcuc_relais;
  const uint32_t numero = AjouterArticle(&relais);
  FLignesRelais.emplace(cle, numero);
  return numero;
}

void TAffichageListeUtilisateurConnecte::SetColonnesTri(std::vector<TypeColonneUtilisateurConnecte> AColonnes) {
  FColonnesTri = std::move(AColonnes);
  ActualiserIndex();
}

bool TAffichageListeUtilisateurConnecte::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TypeAffUtilisateurConnecte* ligne = Contenu(ANumero);
  if (ligne == nullptr) return false;
  if (ligne->GenreCumul == gcuc_relais) {
    AInfosCumul = FGroupeParMode ? TypeInfoCumul::CreateLevel(ligne->Deploye, 2, 3, dcCustom)
                                 : TypeInfoCumul::CreateLevel(ligne->Deploye, 1, 2, dcCustom);
    AInfosCumul.AvecCouleurs = false;
    AInfosCumul.CustomColIndex = 0;
    AInfosCumul.OptionsCumul = {};
    AInfosCumul.Initialized = true;
    return true;
  }
  if (ligne->GenreCumul == gcuc_mode && FGroupeParMode) {
    AInfosCumul = TypeInfoCumul::CreateLevel(ligne->Deploye, 1, 2, dcLigne);
    AInfosCumul.Texte = ligne->StrAffiche[TCUC_Mode];
    AInfosCumul.Initialized = true;
    return true;
  }
  return false;
}

int32_t TAffichageListeUtilisateurConnecte::ComparerColonne(TypeColonneUtilisateurConnecte AColonne,
                                                            const TypeAffUtilisateurConnecte& AA,
                                                            const TypeAffUtilisateurConnecte& AB) const {
  int32_t resultat = 0;
  switch (AColonne) {
    // The older connection lasts longer: it sorts after.
    case TCUC_DureeCnx:
      return AA.HeureConnexion < AB.HeureConnexion ? 1 : AB.HeureConnexion < AA.HeureConnexion ? -1 : 0;
    case TCUC_Appli:
      if (ComparerTextes(GetLibelleProduit(AA.Produit), GetLibelleProduit(AB.Produit), resultat)) return resultat;
      ComparerTextes(CodeGenreApplicationSvcMaj(AA.GenreClient), CodeGenreApplicationSvcMaj(AB.GenreClient), resultat);
      return resultat;
    default: ComparerTextes(AA.StrAffiche[AColonne], AB.StrAffiche[AColonne], resultat); return resultat;
  }
}

int32_t TAffichageListeUtilisateurConnecte::ComparerContenus(const TypeAffUtilisateurConnecte& AA,
                                                             const TypeAffUtilisateurConnecte& AB) {
  if (AA.GenreCumul == gcuc_mode) {
    int32_t resultat = 0;
    ComparerTextes(AA.StrAffiche[TCUC_Mode], AB.StrAffiche[TCUC_Mode], resultat);
    return resultat;
  }
  for (size_t niveau = 0; niveau < FColonnesTri.size(); ++niveau)
    if (const int32_t r = ComparerColonne(FColonnesTri[niveau], AA, AB); r != 0)
      return r * (SensTri(static_cast<int32_t>(niveau) + 1) == 1 ? 1 : -1);
  if (const int32_t r = ComparerColonne(TCUC_NomUtil, AA, AB); r != 0) return r;
  return ComparerColonne(TCUC_DureeCnx, AA, AB);
}

}  // namespace orv
