/*
 * Enciphers test data by complementing it behind a marker byte, then builds, fills, writes and
 * reads users-base tables with that cipher. CreerTables fills FTables and hands the tables one
 * cipher provider, so it has to run before RemplirBaseUTIEssai or UniteUTIEssai, which index that
 * array. A round trip goes from a filled base through UniteUTIEssai and EcrireUniteUTIEssai to
 * bytes, then through LireUniteUTIEssai back into a unit.
 */
#include "users/stockage/tests/essai/BaseUTIEssai.h"

#include <algorithm>

#include "system/crypto/Chiffreur.h"
#include "users/stockage/InstanciateursUTI.h"

namespace orv::test {

namespace {

// One sensitivity of TChiffreurUTIEssai.
class TChiffreurMarqueUTIEssai : public TChiffreur {
  ORV_CLASSE(TChiffreurMarqueUTIEssai, TChiffreur)
public:
  TChiffreurMarqueUTIEssai(bool AAutoLiberation, uint8_t AMarque) : TChiffreur(AAutoLiberation), FMarque(AMarque) {}
  // The result is one byte longer than the input: with marker 0xAA, the bytes 01 02 become AA FE
  // FD. Empty input gives the marker alone, which deciphers back to an empty value.
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    TBytes chiffre{FMarque};
    const auto* octets = static_cast<const uint8_t*>(AData);
    for (size_t i = 0; i < ATaille; ++i) chiffre.push_back(static_cast<uint8_t>(~octets[i]));
    return chiffre;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    const auto* octets = static_cast<const uint8_t*>(AData);
    // The size test comes first because an empty value has no marker byte to read. A refused value
    // leaves AClair untouched, as when EE FE is given to the cipher whose marker is 0xAA.
    if (ATaille == 0 || octets[0] != FMarque) return false;
    AClair.assign(octets + 1, octets + ATaille);
    for (uint8_t& o : AClair) o = static_cast<uint8_t>(~o);
    return true;
  }

private:
  uint8_t FMarque;
};

}  // namespace

TChiffreurUTIEssai::TChiffreurUTIEssai()
    : TObjetInterfacable(true),
      FNormal(Creer<TChiffreurMarqueUTIEssai>(true, Marque(SD_Normale)).get()),
      FSensible(Creer<TChiffreurMarqueUTIEssai>(true, Marque(SD_Sensible)).get()) {}

// The first argument is ignored, which is why the methods below can pass a fixed 1. Any
// sensitivity other than SD_Sensible gets the normal cipher, the same split as in Marque.
Ref<IChiffreur> TChiffreurUTIEssai::GetChiffreur(int32_t, TypeSensibiliteDonnees ASensibilite) {
  return ASensibilite == SD_Sensible ? FSensible : FNormal;
}

TBytes TChiffreurUTIEssai::DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees ASensibilite) {
  // Counted before the attempt, so a value that fails to decipher counts too. DechiffrerTexte goes
  // straight to the cipher and leaves this counter alone.
  ++FDechiffrements;
  return GetChiffreur(1, ASensibilite)->DechiffrerOctets(AChiffre);
}

TBytes TChiffreurUTIEssai::ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) {
  return GetChiffreur(1, ASensibilite)->ChiffrerOctets(AClair);
}

TBytes TChiffreurUTIEssai::ChiffrerTexte(StringView ATexte, TypeSensibiliteDonnees ASensibilite) {
  return detail::ChiffrerTexte(ATexte, *GetChiffreur(1, ASensibilite));
}

String TChiffreurUTIEssai::DechiffrerTexte(const TBytes& AValeur, TypeSensibiliteDonnees ASensibilite) {
  return detail::DechiffrerTexte(AValeur, *GetChiffreur(1, ASensibilite));
}

TBaseXiUTIEssai::TBaseXiUTIEssai(Ref<IFournisseurChiffreurs> AFournisseur)
    : TBaseXiUTI(0, nullptr, nullptr, 0, 0), FFournisseur(std::move(AFournisseur)) {
  // Tests the member, since the parameter has already been moved from.
  if (!FFournisseur) FFournisseur = Ref<IFournisseurChiffreurs>(Creer<TChiffreurUTIEssai>().get());
}

void TBaseXiUTIEssai::CreerTables() {
  TBaseXiUTI::CreerTables();
  // The copy has to follow the inherited call, which creates the tables; Ajouter and UniteUTIEssai
  // then reach them by number. Rows without a table stay null and are skipped below.
  FTables = Tables();
  for (TXiClientServeur_* table : FTables)
    if (table != nullptr) table->SetFournisseurChiffreurs(FFournisseur);
}

// Ajouter raises a table's last ident when the article's is greater, so after this call table 14
// has a last ident of at least 14. References are written as they are even when ATables leaves out
// the table they point to.
void RemplirBaseUTIEssai(TBaseXiUTIEssai& ABase, std::span<const int32_t> ATables) {
  // Generic because each table has its own article type, which Ajouter deduces from the argument.
  // With ATables = {1, 14}, all the articles are still built but only those two are added.
  const auto ajouter = [&](int32_t ATable, auto AArticle) {
    if (ATables.empty() || std::find(ATables.begin(), ATables.end(), ATable) != ATables.end())
      ABase.Ajouter(ATable, AArticle);
  };
  TypeCompteExpediteur compte;
  compte.Ident = 1;
  compte.Adresse = ChaineUTIEssai(1);
  compte.EstPartage = true;
  ajouter(1, compte);
  ajouter(2, TypeFamilleBU{2, Guid::Litteral("{11111111-2222-3333-4444-555555555555}"), u"Famille", {}});
  TypeGroupeUtilisateurs groupe;
  groupe.Ident = 3;
  groupe.Nom = u"Profil";
  groupe.Autorisations = GA_Modif;
  groupe.Droits = {1, 2, 3};
  ajouter(3, groupe);
  ajouter(4, TypeModeleServeurDonnees{4, u"Modèle"});
  TypeNotificationApplicativeCP notification;
  notification.Ident = 5;
  notification.Titre = ChaineUTIEssai(5);
  ajouter(5, notification);
  ajouter(6, TypePaysBU{6, u"FR", u"France", u"française"});
  TypePolitiqueSecurite politique;
  politique.Ident = 7;
  politique.DureeMaximumMotDePasse = 90;
  ajouter(7, politique);
  ajouter(8, TypeRegionBU{8, u"Région"});
  TypeServeurDonnees serveur;
  serveur.Ident = 9;
  serveur.GUID = u"G9";
  serveur.NomPublie = u"Serveur";
  serveur.ParametresPublication.PortTcpEcoute = 8080;
  serveur.Etat = ES_EnService;
  serveur.UtilisePar = Guid::Litteral("{22222222-2222-3333-4444-555555555555}");
  serveur.Synchronise = false;
  ajouter(9, serveur);
  TypeServeurSecondaire secondaire;
  secondaire.Ident = 10;
  secondaire.GUID = u"G10";
  secondaire.NumeroServeurDonnees = 1;
  ajouter(10, secondaire);
  ajouter(11, TypeSousFamilleBU{11, {}, u"Sous-famille", 1});
  ajouter(12, TypeUtilisateurServeurDonnees{12, {}, u"Distant", 1});
  ajouter(13, TypeVilleBU{13, u"Ville"});
  TypeUtilisateur utilisateur;
  utilisateur.Ident = 14;
  utilisateur.Nom = u"Durand";
  utilisateur.Prenom = u"Anne";
  utilisateur.SecretAuthentification.Login.ValeurOffusquee = TValeurOffusquee(TBytes{9, 8, 7});
  utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin = {4, 5};
  utilisateur.GestionDoubleAuthentification.Mode = MGDA_SaisieCodePIN;
  utilisateur.GestionDoubleAuthentification.Alea_ = SensibleUTIEssai(0x41);
  // These helpers give the stored bytes directly, without passing through the test cipher: 0x51
  // yields 51 11 22, which carries neither marker. The differing first bytes tell the fields apart
  // in the written form.
  utilisateur.Adresse1 = ChaineUTIEssai(0x51);
  utilisateur.Adresse2 = ChaineUTIEssai(0x52);
  // References count articles from 1 and are not idents: the town added above has ident 13 but is
  // named by 1.
  utilisateur.NumeroVille = 1;
  utilisateur.NumeroPays = 1;
  utilisateur.Email = SensibleUTIEssai(0x61);
  utilisateur.TelephoneFixe = {SensibleUTIEssai(0x71), SensibleUTIEssai(0x72)};
  utilisateur.TelephonePortable = {SensibleUTIEssai(0x73), SensibleUTIEssai(0x74)};
  ajouter(14, utilisateur);
  ajouter(15, TypeAffectationUtilisateur{15, 1, 1, 1, true});
  ajouter(16, TypeCibleNotificationApplicative{16, 1, 1, true});
  ajouter(17, TypeContexteNotificationApplicative{17, 1, GContexteNotif_Utilisateur, 1, {1}});
  TypeIdSourceIdentifiant source;
  source.Ident = 18;
  source.NumeroUtilisateur = 1;
  source.Identifiant.ValeurOffusquee = TValeurOffusquee(TBytes{3});
  ajouter(18, source);
  TypeInformationsExpediteur informations;
  informations.Ident = 19;
  informations.NumeroUtilisateur = 1;
  informations.NumeroCompteExpediteur = 1;
  informations.NumeroServeurDonnees = 1;
  informations.GenreUtilisateur = GU_ServeurDonnees;
  ajouter(19, informations);
  ajouter(20, TypeModeleAffectationUtilisateur{20, 1, 1, 1, true});
  ajouter(21, TypeRelationFamilleBU{21, GFBU_GroupeUtilisateurs, 1, 1, 1});
  TypeSourceConnexionConnue connexion;
  connexion.Ident = 22;
  connexion.NumeroUtilisateur = 1;
  connexion.LibelleSysteme = ChaineUTIEssai(0x22);
  ajouter(22, connexion);
}

std::unique_ptr<TNetXi> UniteUTIEssai(TBaseXiUTIEssai& ABase, int32_t ATable, const TypeVersion& AVersion,
                                      const Ref<IChiffreurBase>& AChiffreur, TObjetInterfacable* ANetBase,
                                      TDictionnaireConvertisseurs* AConvertisseurs) {
  // The instanciators are indexed from 0 and FTables by table number, so table 14 takes entry 13
  // of the first and entry 14 of the second. ATable must be at least 1, as 0 would wrap to a huge
  // index.
  return InstancierNetXiUTI(InstanciateursUTI()[static_cast<size_t>(ATable - 1)], ANetBase, &ABase,
                            ABase.FTables[static_cast<size_t>(ATable)], nullptr, AVersion, 20, false, AChiffreur,
                            AConvertisseurs);
}

TBytes EcrireUniteUTIEssai(TNetXi& AUnite) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  // One call writes both header and records, whereas reading takes two calls.
  AUnite.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return flux.Bytes();
}

Ref<IErreur> LireUniteUTIEssai(TNetXi& AUnite, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  // The header comes first in the bytes, so it must be consumed before the records for the stream
  // to stand at the first of them.
  AUnite.LireEntete(f, TFSTout::Classe());
  return AUnite.LireDonnees(f, TFSTout::Classe());
}

String TexteErreurUTIEssai(const Ref<IErreur>& AErreur) {
  if (!AErreur) return {};
  String texte = AErreur->GetMessage();
  // Depth first: an error A holding B, which itself holds C, gives A|B|C. A sub-result that yields
  // no IErreur adds only its bar.
  for (const auto& sous : AErreur->GetResultats()) texte += u"|" + TexteErreurUTIEssai(Interroger<IErreur>(sous));
  return texte;
}

}  // namespace orv::test
