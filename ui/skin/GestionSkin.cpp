/*
 * Keeps skin data in a list indexed by skin number, where an entry may be empty, and beside it a
 * map of the colour set last given to each number. AffecterJeuCouleurs writes to both, while the
 * window colour event changes skin 1 alone. Animation settings are stored here and pushed to the
 * skins held at that moment. A palette index out of range falls back to a default, whereas a skin
 * number outside the list raises EListError.
 */
#include "ui/skin/GestionSkin.h"

#include <array>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Themes.h"
#include "platform/win/Ressources.h"
#include "ui/skin/KBSkinnable.h"

namespace orv {

namespace {

// The palettes in the order users see them; all their names are empty, so
// that a search by name finds the first set for an empty name only.
constexpr std::array<TJeuxCouleurs, 14> kJeuxPrincipaux{{
    {0xE9E9D4, 0xDCDE9E, 0x868715, 0x656609, u""},
    {0xF2E5DA, 0xF0E0AA, 0xA68102, 0x795F04, u""},
    {0xF2E5DA, 0xF9D6B5, 0xB57332, 0x884B11, u""},
    {0xDAE9D1, 0xC6E5A1, 0x6A9B0A, 0x547C05, u""},
    {0xCDDCE2, 0x95CBDE, 0x337A93, 0x21637A, u""},
    {0xC8E4DB, 0x93E8CD, 0x009A69, 0x047A54, u""},
    {0xDDDAE4, 0xC2BECC, 0x797387, 0x60596F, u""},
    {0xCCD7EE, 0x9DB9FA, 0x2257D0, 0x1140AC, u""},
    {0xD9D7F1, 0xB9B5FF, 0x443BC2, 0x282097, u""},
    {0xDBD5ED, 0xCDC2F8, 0x5F33B9, 0x421C91, u""},
    {0xBDDBF1, 0x80CAFF, 0x0084E1, 0x0361B9, u""},
    {0xEDD9DC, 0xF6BAC8, 0xB15C70, 0x8C3549, u""},
    {0xEEDFE9, 0xF7C5DC, 0xA35588, 0x88326A, u""},
    {0xE3D7EA, 0xD8C1E4, 0x7F449D, 0x4E176B, u""},
}};

constexpr std::array<TJeuxCouleurs, 7> kJeuxAlternatifs{{
    {0xD2D2FF, 0x645CFF, 0x0F05CE, 0x2F2EA5, u""},
    {0xECEBB4, 0x888408, 0x504E0B, 0x322F06, u""},
    {0xE1EFCA, 0x558600, 0x345700, 0x253E00, u""},
    {0xFFDBEB, 0xC75E93, 0x7F1B4A, 0x5D1337, u""},
    {0xDBD5ED, 0x5F33B9, 0x412272, 0x271646, u""},
    {0x9CD8FF, 0x0562B3, 0x002E4D, 0x001929, u""},
    {0xFCE7C7, 0xD5780E, 0x7B4B00, 0x543300, u""},
}};

// Skin 0 starts with the orange set of the main palette.
constexpr size_t kJeuInitialSkinConsole = 7;
// The last of the seven alternative sets, returned by JeuCouleursAlternatif for an index out of
// range. Shortening the table means lowering this index too, or the fallback would read past the
// end.
constexpr size_t kJeuAlternatifParDefaut = 6;

[[noreturn]] void IndiceHorsLimites(int32_t AIndice) { throw EListError(Format(SListIndexError, {AIndice})); }

bool Chercher(const std::vector<TJeuxCouleurs>& APalette, StringView ANom, TJeuxCouleurs& AJeu) {
  // Reset first, so a failed search leaves a default-built set rather than what the caller had in
  // it.
  AJeu = TJeuxCouleurs{};
  for (const TJeuxCouleurs& jeu : APalette)
    if (EgalSansCasse(jeu.Nom, ANom)) {
      AJeu = jeu;
      return true;
    }
  return false;
}

bool DansPalette(const std::vector<TJeuxCouleurs>& APalette, int32_t AIndice) {
  return AIndice >= 0 && static_cast<size_t>(AIndice) < APalette.size();
}

// The console's platform style, as the library options choose it.
void ChargerStyleSelonOptions() {
  const auto& options = OptionsLibrairies().GestionThemesVCL;
  // With themes off nothing is loaded and the process keeps its current style.
  if (!options.themeactif) return;
  String nom;
  // A style file takes precedence: ModeSombre only chooses between the two built-in styles.
  if (options.chargementdepuisfichier)
    nom = TStyleManager::ChargerDepuisFichier(options.fichier);
  else
    nom = TStyleManager::ChargerDepuisRessource(HInstance(), options.ModeSombre ? u"THEME_KBSOMBRE" : u"THEME_KB",
                                                u"VCLSTYLE");
  TStyleManager::DefinirActif(nom);
  TStyleManager::RetirerCrochetDialogues();
  TStyleManager::RetirerCrochetMenusSurgissants();
}

}  // namespace

TGestionSkin::TGestionSkin(bool AAutoLiberation, TGestionnaireInvocateursMultiples* AGestionnaireInvocateurs)
    : TObjetInterfacable(AAutoLiberation),
      FJeuCouleursAnimation(JeuCouleursNeutre()),
      FGestionnaireInvocateurs(AGestionnaireInvocateurs) {
  // Comes first because it can throw: no handler is registered yet at that point, and the
  // destructor that would remove one does not run for an object whose construction failed.
  ChargerStyleSelonOptions();
  FJeuxCouleurs.assign(kJeuxPrincipaux.begin(), kJeuxPrincipaux.end());
  FJeuxCouleursAlternatifs.assign(kJeuxAlternatifs.begin(), kJeuxAlternatifs.end());
  // Both skins must exist before they get their colours: AffecterJeuCouleurs raises for a number
  // beyond the list, and SetSkinData puts the skin back to neutral.
  SetSkinData(0, std::make_unique<TKBSkinData>(nullptr));
  SetSkinData(1, std::make_unique<TKBSkinData>(nullptr));
  AffecterJeuCouleurs(0, kJeuxPrincipaux[kJeuInitialSkinConsole]);
  // Skin 1 is neutral already; this call also records the set, so that GetJeuCouleursAffecte(1)
  // finds one.
  AffecterJeuCouleurs(1, JeuCouleursNeutre());
  if (FGestionnaireInvocateurs)
    FGestionnaireInvocateurs->GetInvocateurEvenement<TJeuCouleursFenetreChangeEvent>().Ajouter(
        PtrMethodeDe<&TGestionSkin::SurChangementJeuCouleursFenetre>(this), false);
}

TGestionSkin::~TGestionSkin() {
  // Removes the handler added at construction, which would otherwise be called on a destroyed
  // manager. The invoker manager is borrowed and has to outlive this object.
  if (FGestionnaireInvocateurs)
    FGestionnaireInvocateurs->GetInvocateurEvenement<TJeuCouleursFenetreChangeEvent>().Retirer(
        PtrMethodeDe<&TGestionSkin::SurChangementJeuCouleursFenetre>(this));
}

TKBSkinData* TGestionSkin::DonneesA(int32_t ANumero) const {
  if (ANumero < 0 || static_cast<size_t>(ANumero) >= FSkinDatas.size()) IndiceHorsLimites(ANumero);
  return FSkinDatas[static_cast<size_t>(ANumero)].get();
}

TKBSkinData* TGestionSkin::GetSkinData(int32_t ANumero) { return DonneesA(ANumero); }

void TGestionSkin::AppliquerSkin(TComponent* AComposant, int32_t ANumero) {
  // A nil component fails the cast as well and raises the same error. The cast comes before the
  // skin lookup, so a component that is not skinnable raises EIntfCastError even when the number
  // is wrong too.
  auto* skinnable = dynamic_cast<ISkinnable*>(AComposant);
  if (!skinnable) throw EIntfCastError(String(SIntfCastError));
  skinnable->SetKBSkinData(GetSkinData(ANumero));
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursSkin(int32_t ANumero) {
  const TKBSkinData* donnees = DonneesA(ANumero);
  // A hole has no colours: as a number beyond the list.
  if (!donnees) IndiceHorsLimites(ANumero);
  return donnees->JeuCouleurs();
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursAffecte(int32_t ANumero) {
  // Reads the map and not the skin: after a window colour event, skin 1 shows the event's set
  // while this still gives the one assigned before.
  const auto it = FJeuxCouleursAffectes.find(ANumero);
  if (it == FJeuxCouleursAffectes.end()) throw EListError(String(SGenericItemNotFound));
  return it->second;
}

void TGestionSkin::AffecterJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) {
  FJeuxCouleursAffectes[ANumero] = AJeu;
  // A hole keeps the set for skin data stored there later by the caller.
  if (TKBSkinData* donnees = DonneesA(ANumero)) donnees->SetJeuCouleurs(AJeu);
}

int32_t TGestionSkin::NombreJeuxCouleurs() { return static_cast<int32_t>(FJeuxCouleurs.size()); }

String TGestionSkin::NomJeuCouleurs(int32_t AIndice) {
  // An index out of range and a set without a name give the same empty string; only a comparison
  // with NombreJeuxCouleurs tells them apart.
  return DansPalette(FJeuxCouleurs, AIndice) ? String(FJeuxCouleurs[static_cast<size_t>(AIndice)].Nom) : String();
}

bool TGestionSkin::ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) {
  return Chercher(FJeuxCouleurs, ANom, AJeu);
}

TJeuxCouleurs TGestionSkin::JeuCouleurs(int32_t AIndice) {
  return DansPalette(FJeuxCouleurs, AIndice) ? FJeuxCouleurs[static_cast<size_t>(AIndice)] : JeuCouleursNeutre();
}

int32_t TGestionSkin::NombreJeuxCouleursAlternatifs() { return static_cast<int32_t>(FJeuxCouleursAlternatifs.size()); }

String TGestionSkin::NomJeuCouleursAlternatif(int32_t AIndice) {
  return DansPalette(FJeuxCouleursAlternatifs, AIndice)
             ? String(FJeuxCouleursAlternatifs[static_cast<size_t>(AIndice)].Nom)
             : String();
}

bool TGestionSkin::ChercherJeuCouleursAlternatif(StringView ANom, TJeuxCouleurs& AJeu) {
  return Chercher(FJeuxCouleursAlternatifs, ANom, AJeu);
}

TJeuxCouleurs TGestionSkin::JeuCouleursAlternatif(int32_t AIndice) {
  return DansPalette(FJeuxCouleursAlternatifs, AIndice) ? FJeuxCouleursAlternatifs[static_cast<size_t>(AIndice)]
                                                        : FJeuxCouleursAlternatifs[kJeuAlternatifParDefaut];
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursAnimation() { return FJeuCouleursAnimation; }

void TGestionSkin::SetJeuCouleursAnimation(const TJeuxCouleurs& AJeu) {
  // Stored for the getter, then pushed to the skins present now. SetSkinData does not pass it on
  // to skin data stored later.
  FJeuCouleursAnimation = AJeu;
  for (const auto& donnees : FSkinDatas)
    if (donnees) donnees->SetJeuCouleursAnimation(AJeu);
}

TProgressionAnimation TGestionSkin::GetTypeAnimation() { return FTypeAnimation; }

void TGestionSkin::SetTypeAnimation(TProgressionAnimation AType) {
  FTypeAnimation = AType;
  for (const auto& donnees : FSkinDatas)
    if (donnees) donnees->SetTypeAnimation(AType);
}

void TGestionSkin::SetSkinData(int32_t ANumero, std::unique_ptr<TKBSkinData> ASkinData) {
  if (ANumero < 0) IndiceHorsLimites(ANumero);
  const auto numero = static_cast<size_t>(ANumero);
  // Neutral even when a set was already recorded for this number: the caller gives it again with
  // AffecterJeuCouleurs.
  if (ASkinData) ASkinData->SetJeuCouleurs(JeuCouleursNeutre());
  // Grows with empty entries: storing at 4 in a list of two makes five entries, where 2 and 3 are
  // holes and 5 is still out of range.
  if (FSkinDatas.size() <= numero) FSkinDatas.resize(numero + 1);
  // Frees the skin data held there before, so pointers obtained earlier from GetSkinData for this
  // number no longer hold. Passing nil leaves a hole.
  FSkinDatas[numero] = std::move(ASkinData);
}

void TGestionSkin::SurChangementJeuCouleursFenetre(const TJeuxCouleurs& AJeuxCouleurs) {
  // Skin 1 may have been replaced by a hole, in which case the event is ignored.
  if (FSkinDatas.size() > 1 && FSkinDatas[1]) FSkinDatas[1]->SetJeuCouleurs(AJeuxCouleurs);
}

Ref<IGestionSkin> GetGestionSkin(bool AAutoriserNil) {
  // Looked up on each call and not cached here, so the answer follows what is registered at that
  // moment.
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionSkin>(AAutoriserNil);
}

}  // namespace orv
