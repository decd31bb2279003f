#!/usr/bin/env python3
"""The maker's assistance services as the console's tests meet them, on a free loopback port
printed as "PORT <n>" (plain HTTP; the tests allow it with the products' debug option).

Routes:
  POST /rapport-erreur.php   the error-report page: 200 with an empty body
  POST /rapport-500.php      the same page failing: 500
  PUT  /assistance/v1/Upload an attachment's chunk: by default 200 {"Statut": 0, "UploadStatus": 0,
                             "NomFichier": <X-Upload-Content-Name>, "IdentifiantFichier": "id-" + name}
  POST /assistance/v1/Mail   the request: by default 200 {"Statut": 0}
The assistance routes answer first from the script file given as second argument, one JSON object
a line, each used once: {"code": 206, "entetes": [["Set-Cookie", "s=1; Path=/"]], "corps": "..."}, or
{"fermer": true} to close the connection without an answer.
Every request is appended to the recording file given as first argument: one JSON object a line
with the method, the path, the headers in order and the body (as text; its size for a PUT).
"""
import http.server
import json
import socketserver
import sys

ENREGISTREMENT = sys.argv[1]
SCRIPT = sys.argv[2] if len(sys.argv) > 2 else None


def reponse_scriptee():
    if not SCRIPT:
        return None
    try:
        with open(SCRIPT, encoding="utf-8") as fichier:
            lignes = [ligne for ligne in fichier.read().splitlines() if ligne.strip()]
    except FileNotFoundError:
        return None
    if not lignes:
        return None
    with open(SCRIPT, "w", encoding="utf-8") as fichier:
        fichier.write("".join(ligne + "\n" for ligne in lignes[1:]))
    return json.loads(lignes[0])


class Assistance(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # An answer leaves in one segment, at once: an upload makes hundreds of requests on one connection.
    wbufsize = -1
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def repondre(self, code, corps=b"", entetes=()):
        self.send_response(code)
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def lire(self, methode):
        longueur = int(self.headers.get("Content-Length", "0"))
        corps = self.rfile.read(longueur) if longueur > 0 else b""
        with open(ENREGISTREMENT, "a", encoding="utf-8") as fichier:
            fichier.write(json.dumps({"methode": methode, "chemin": self.path,
                                      "entetes": [[n, v] for n, v in self.headers.items()],
                                      "corps": len(corps) if methode == "PUT" else corps.decode("utf-8", "replace")})
                          + "\n")
        return corps

    def assistance(self, defaut):
        script = reponse_scriptee()
        if script is None:
            self.repondre(200, json.dumps(defaut).encode())
        elif script.get("fermer"):
            self.close_connection = True
            self.connection.shutdown(2)
        else:
            self.repondre(script.get("code", 200), script.get("corps", "").encode(), script.get("entetes", []))

    def do_PUT(self):
        self.lire("PUT")
        if self.path == "/assistance/v1/Upload":
            nom = self.headers.get("X-Upload-Content-Name", "")
            self.assistance({"Statut": 0, "UploadStatus": 0, "NomFichier": nom, "IdentifiantFichier": "id-" + nom})
        else:
            self.repondre(404)

    def do_POST(self):
        self.lire("POST")
        if self.path == "/assistance/v1/Mail":
            self.assistance({"Statut": 0})
        elif self.path == "/rapport-erreur.php":
            self.repondre(200)
        elif self.path == "/rapport-500.php":
            self.repondre(500, b"erreur interne")
        else:
            self.repondre(404)


class Serveur(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


serveur = Serveur(("127.0.0.1", 0), Assistance)
print("PORT", serveur.server_address[1], flush=True)
serveur.serve_forever()
