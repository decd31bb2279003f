/*
 * Finds the top-level windows of other programs that declare one of this process's windows as
 * their owner, directly or through other windows, and asks one of them to close as a window
 * manager would. Both public functions open a short-lived X connection, look up the atoms they
 * need and build the list from the display, so nothing is kept between calls. Where the toolkit
 * does not run on X11, the list is empty and the closing request answers false.
 */
#include "platform/vcl/FenetresEtrangeres.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace orv {

namespace {

// Bounds on what another program's windows may make us read.
constexpr uint32_t kMaxFenetres = 4096;
// WM_TRANSIENT_FOR is written by other programs and may form a loop (A owned by B, B by A); this
// bound ends the walk.
constexpr int kMaxProfondeurProprietaire = 32;
constexpr uint32_t kMaxMotsTexte = 1024;  // 4 KiB of text a property
constexpr uint32_t kMaxProtocoles = 64;

using TConnexionX = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A connection of our own to the display the toolkit shows on; nil off X11 or when it fails.
TConnexionX Connecter() {
  // On another platform of the toolkit, its window identifiers are not X windows and could not be
  // compared with the display's.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return {nullptr, &xcb_disconnect};
  TConnexionX connexion(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  // xcb_connect returns an object even when it fails, so the error has to be asked for; reset then
  // releases that object.
  if (xcb_connection_has_error(connexion.get())) connexion.reset();
  return connexion;
}

template <class T>
using TReponse = std::unique_ptr<T, decltype(&std::free)>;

// The 1 asks for an existing atom only: a name nobody has used on this display gives XCB_ATOM_NONE
// and is not created.
xcb_atom_t Atome(xcb_connection_t* AConnexion, std::string_view ANom) {
  TReponse<xcb_intern_atom_reply_t> reponse(
      xcb_intern_atom_reply(AConnexion, xcb_intern_atom(AConnexion, 1, static_cast<uint16_t>(ANom.size()), ANom.data()),
                            nullptr),
      &std::free);
  return reponse ? reponse->atom : XCB_ATOM_NONE;
}

struct TAtomes {
  xcb_atom_t ListeClients, NomUtf8, Utf8, Protocoles, Suppression;
  explicit TAtomes(xcb_connection_t* AConnexion)
      : ListeClients(Atome(AConnexion, "_NET_CLIENT_LIST")),
        NomUtf8(Atome(AConnexion, "_NET_WM_NAME")),
        Utf8(Atome(AConnexion, "UTF8_STRING")),
        Protocoles(Atome(AConnexion, "WM_PROTOCOLS")),
        Suppression(Atome(AConnexion, "WM_DELETE_WINDOW")) {}
};

// A property's value, at most AMaxMots 32-bit units of it; nil when absent or of another type.
struct TPropriete {
  TReponse<xcb_get_property_reply_t> Reponse{nullptr, &std::free};
  // Points into the reply, so it is valid only while this TPropriete lives.
  const uint8_t* Octets() const { return static_cast<const uint8_t*>(xcb_get_property_value(Reponse.get())); }
  size_t Longueur() const { return static_cast<size_t>(xcb_get_property_value_length(Reponse.get())); }
};

// The property is read without being deleted, and a value longer than AMaxMots units is cut, not
// refused.
std::optional<TPropriete> LirePropriete(xcb_connection_t* AConnexion, xcb_window_t AFenetre, xcb_atom_t AAtome,
                                        xcb_atom_t AType, uint8_t AFormat, uint32_t AMaxMots) {
  if (AAtome == XCB_ATOM_NONE) return std::nullopt;
  TPropriete propriete;
  propriete.Reponse.reset(xcb_get_property_reply(
      AConnexion, xcb_get_property(AConnexion, 0, AFenetre, AAtome, AType, 0, AMaxMots), nullptr));
  // An absent property still gets a reply, with no type and format 0. The format test rejects it
  // even when AType itself is XCB_ATOM_NONE.
  if (!propriete.Reponse || propriete.Reponse->type != AType || propriete.Reponse->format != AFormat)
    return std::nullopt;
  return propriete;
}

std::vector<uint32_t> LireListe(xcb_connection_t* AConnexion, xcb_window_t AFenetre, xcb_atom_t AAtome,
                                xcb_atom_t AType, uint32_t AMax) {
  std::vector<uint32_t> valeurs;
  if (const auto propriete = LirePropriete(AConnexion, AFenetre, AAtome, AType, 32, AMax)) {
    // The length is in bytes: 12 bytes give 3 values. In format 32 a value is one unit of the
    // request, so AMax bounds both the reading and the list.
    valeurs.resize(std::min<size_t>(propriete->Longueur() / 4, AMax));
    std::memcpy(valeurs.data(), propriete->Octets(), valeurs.size() * 4);
  }
  return valeurs;
}

// Latin-1 bytes have the same numbers as the first 256 Unicode characters: 0xE9 becomes U+00E9.
String Latin1(const uint8_t* AOctets, size_t ALongueur) {
  String texte;
  for (size_t i = 0; i < ALongueur; ++i) texte += static_cast<char16_t>(AOctets[i]);
  return texte;
}

String ClasseFenetre(xcb_connection_t* AConnexion, xcb_window_t AFenetre) {
  const auto propriete = LirePropriete(AConnexion, AFenetre, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, kMaxMotsTexte);
  if (!propriete) return {};
  return ClasseDeWmClass(std::span<const uint8_t>(propriete->Octets(), propriete->Longueur()));
}

// The UTF-8 name is preferred; a present but empty one is returned as it is. WM_NAME counts only
// with the STRING type, and any other type gives an empty title.
String TitreFenetre(xcb_connection_t* AConnexion, const TAtomes& AAtomes, xcb_window_t AFenetre) {
  if (const auto nom = LirePropriete(AConnexion, AFenetre, AAtomes.NomUtf8, AAtomes.Utf8, 8, kMaxMotsTexte))
    return UTF8ToString(std::string_view(reinterpret_cast<const char*>(nom->Octets()), nom->Longueur()));
  if (const auto nom = LirePropriete(AConnexion, AFenetre, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, kMaxMotsTexte))
    return Latin1(nom->Octets(), nom->Longueur());
  return {};
}

// The top-level windows of the display: the window manager's clients, else the root's children.
std::vector<xcb_window_t> FenetresClientes(xcb_connection_t* AConnexion, const TAtomes& AAtomes, xcb_window_t ARacine) {
  std::vector<xcb_window_t> clients =
      LireListe(AConnexion, ARacine, AAtomes.ListeClients, XCB_ATOM_WINDOW, kMaxFenetres);
  // An empty list usually means that no window manager publishes one; the windows are then direct
  // children of the root.
  if (!clients.empty()) return clients;
  TReponse<xcb_query_tree_reply_t> arbre(xcb_query_tree_reply(AConnexion, xcb_query_tree(AConnexion, ARacine), nullptr),
                                         &std::free);
  if (!arbre) return clients;
  const xcb_window_t* enfants = xcb_query_tree_children(arbre.get());
  const int nombre = std::min<int>(xcb_query_tree_children_length(arbre.get()), static_cast<int>(kMaxFenetres));
  clients.assign(enfants, enfants + std::max(nombre, 0));
  return clients;
}

// The native windows of this process.
std::unordered_set<xcb_window_t> NosFenetres() {
  std::unordered_set<xcb_window_t> nos;
  // winId would create the native window of a QWindow that has none yet, hence the test of handle
  // first.
  for (QWindow* fenetre : QGuiApplication::allWindows())
    if (fenetre->handle()) nos.insert(static_cast<xcb_window_t>(fenetre->winId()));
  return nos;
}

// Climbs from owner to owner: for a dialog owned by a window that is itself owned by ours, the
// first turn reaches that window and the second finds ours. AFenetre itself is not compared with
// ANos; Lister has already excluded our own windows.
bool PossedeeParNous(xcb_connection_t* AConnexion, xcb_window_t AFenetre,
                     const std::unordered_set<xcb_window_t>& ANos) {
  xcb_window_t courante = AFenetre;
  for (int profondeur = 0; profondeur < kMaxProfondeurProprietaire; ++profondeur) {
    const std::vector<uint32_t> proprietaire =
        LireListe(AConnexion, courante, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    if (proprietaire.empty() || proprietaire[0] == XCB_WINDOW_NONE || proprietaire[0] == courante) return false;
    courante = proprietaire[0];
    if (ANos.contains(courante)) return true;
  }
  return false;
}

std::vector<TFenetreEtrangere> Lister(xcb_connection_t* AConnexion, const TAtomes& AAtomes) {
  std::vector<TFenetreEtrangere> fenetres;
  const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(AConnexion)).data;
  if (!ecran) return fenetres;
  const std::unordered_set<xcb_window_t> nos = NosFenetres();
  // Without a window of ours nothing can be owned by us, and the display is spared the queries.
  if (nos.empty()) return fenetres;
  for (xcb_window_t fenetre : FenetresClientes(AConnexion, AAtomes, ecran->root)) {
    // Our own dialogs also have our windows as owners, so they are excluded first, by a local
    // lookup that costs no exchange with the server.
    if (nos.contains(fenetre) || !PossedeeParNous(AConnexion, fenetre, nos)) continue;
    fenetres.push_back({fenetre, ClasseFenetre(AConnexion, fenetre), TitreFenetre(AConnexion, AAtomes, fenetre)});
  }
  return fenetres;
}

}  // namespace

// WM_CLASS holds the instance name, a NUL, the class name and a NUL. For "xterm\0XTerm\0" fin is
// 5, the rest starts at 6 and is cut at its NUL, giving "XTerm". A missing last NUL is accepted;
// without any NUL the result is empty.
String ClasseDeWmClass(std::span<const uint8_t> AValeur) {
  const std::string_view valeur(reinterpret_cast<const char*>(AValeur.data()), AValeur.size());
  const size_t fin = valeur.find('\0');
  if (fin == std::string_view::npos) return {};
  std::string_view classe = valeur.substr(fin + 1);
  classe = classe.substr(0, classe.find('\0'));
  return Latin1(reinterpret_cast<const uint8_t*>(classe.data()), classe.size());
}

std::vector<TFenetreEtrangere> FenetresEtrangeresPossedees() {
  const TConnexionX connexion = Connecter();
  if (!connexion) return {};
  return Lister(connexion.get(), TAtomes(connexion.get()));
}

bool DemanderFermetureFenetreEtrangere(const TFenetreEtrangere& AFenetre) {
  const TConnexionX connexion = Connecter();
  if (!connexion) return false;
  xcb_connection_t* c = connexion.get();
  const TAtomes atomes(c);
  if (atomes.Protocoles == XCB_ATOM_NONE || atomes.Suppression == XCB_ATOM_NONE) return false;
  // Listed afresh: the caller's identifier may be of a window closed since, or no longer owned by
  // ours.
  const std::vector<TFenetreEtrangere> possedees = Lister(c, atomes);
  if (std::none_of(possedees.begin(), possedees.end(),
                   [&](const TFenetreEtrangere& AF) { return AF.Identifiant == AFenetre.Identifiant; }))
    return false;
  const std::vector<uint32_t> protocoles =
      LireListe(c, AFenetre.Identifiant, atomes.Protocoles, XCB_ATOM_ATOM, kMaxProtocoles);
  // Only a client that announces WM_DELETE_WINDOW handles the request; for the others nothing is
  // sent and the answer is false.
  if (std::find(protocoles.begin(), protocoles.end(), atomes.Suppression) == protocoles.end()) return false;

  xcb_client_message_event_t demande{};
  demande.response_type = XCB_CLIENT_MESSAGE;
  demande.format = 32;
  demande.window = AFenetre.Identifiant;
  demande.type = atomes.Protocoles;
  demande.data.data32[0] = atomes.Suppression;
  demande.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  const xcb_void_cookie_t envoi = xcb_send_event_checked(c, 0, AFenetre.Identifiant, XCB_EVENT_MASK_NO_EVENT,
                                                         reinterpret_cast<const char*>(&demande));
  // Waiting for the check also gets the request to the server before the connection closes on
  // return. True means that the server accepted the message, not that the window has closed: its
  // program may still ask its user or refuse.
  TReponse<xcb_generic_error_t> erreur(xcb_request_check(c, envoi), &std::free);
  return !erreur;
}

}  // namespace orv
