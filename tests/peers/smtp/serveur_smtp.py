#!/usr/bin/env python3
"""SMTP peer of the e-mail tests, listening on 127.0.0.1 with an ephemeral port.

Prints "PORT <n>" once it listens, then serves until it is stopped (SIGTERM).

  serveur_smtp.py MODE [CERTIFICAT CLE]

Modes served by aiosmtpd:
  normal        a plain server ("220 ... ESMTP ...")
  starttls      the same, offering STARTTLS (needs CERTIFICAT and CLE)
  tls           TLS from the first byte (implicit TLS, needs CERTIFICAT and CLE)
Scripted modes (exact bytes, for what a real server does only by accident):
  proxy         a first greeting "220 proxy ...", then the real one
  muet          accepts the connection and never says anything
  suite-muette  the first line of a greeting in several lines, then nothing
  lent          greets after 1.5 s
  decoupe       the greeting cut in three pieces, 100 ms apart
  double        the greeting and the answer to EHLO in one packet
  quit-ouvert   answers QUIT, writes one more line and keeps the connection open
"""
import asyncio
import signal
import ssl
import sys

GREETING = b"220 mx.test ESMTP pret\r\n"


async def scripte(mode, lecteur, ecrivain):
    async def ecrire(donnees, pause=0.0):
        if pause:
            await asyncio.sleep(pause)
        ecrivain.write(donnees)
        await ecrivain.drain()

    if mode in ("muet", "suite-muette"):
        if mode == "suite-muette":
            await ecrire(b"220-mx.test\r\n")
        while await lecteur.read(4096):
            pass
        return
    if mode == "proxy":
        await ecrire(b"220 Proxy SMTP en attente\r\n")
        await ecrire(GREETING, 0.1)
    elif mode == "lent":
        await ecrire(GREETING, 1.5)
    elif mode == "decoupe":
        await ecrire(GREETING[:2])
        await ecrire(GREETING[2:10], 0.1)
        await ecrire(GREETING[10:], 0.1)
    elif mode == "double":
        await ecrire(GREETING + b"250 mx.test\r\n")
    else:
        await ecrire(GREETING)
    while True:
        ligne = await lecteur.readline()
        if not ligne:
            return
        commande = ligne.strip().upper()
        if commande.startswith(b"EHLO") or commande.startswith(b"HELO"):
            await ecrire(b"250-mx.test\r\n250 PIPELINING\r\n")
        elif commande == b"QUIT":
            await ecrire(b"221 au revoir\r\n")
            if mode == "quit-ouvert":
                await ecrire(b"250 tardif\r\n", 0.1)
                while await lecteur.read(4096):
                    pass
            return
        else:
            await ecrire(b"502 commande inconnue\r\n")


async def principal(mode, certificat, cle):
    contexte = None
    if certificat:
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(certificat, cle)
    if mode in ("normal", "starttls", "tls"):
        from aiosmtpd.smtp import SMTP

        class Recepteur:
            async def handle_DATA(self, serveur, session, enveloppe):
                return "250 OK"

        def fabrique():
            options = {"hostname": "mx.test", "ident": "ESMTP aiosmtpd"}
            if mode == "starttls":
                options["tls_context"] = contexte
            return SMTP(Recepteur(), **options)

        serveur = await asyncio.get_running_loop().create_server(
            fabrique, "127.0.0.1", 0, ssl=contexte if mode == "tls" else None)
    else:
        async def client(lecteur, ecrivain):
            try:
                await scripte(mode, lecteur, ecrivain)
            except (ConnectionError, asyncio.IncompleteReadError):
                pass
            finally:
                ecrivain.close()

        serveur = await asyncio.start_server(client, "127.0.0.1", 0)
    print("PORT %d" % serveur.sockets[0].getsockname()[1], flush=True)
    arret = asyncio.Event()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, arret.set)
    await arret.wait()
    serveur.close()


if __name__ == "__main__":
    asyncio.run(principal(sys.argv[1], *(sys.argv[2:4] if len(sys.argv) >= 4 else (None, None))))
