# tests/processeurs/test_processeurs.py — la même trajectoire sur d'autres
# processeurs amd64 : qemu-user (paquet qemu-user) fait tourner les binaires
# de la construction comme un Nehalem (SSE4.2, ni AVX ni FMA), un Core 2
# (SSE2 à SSSE3) et un Sandy Bridge (AVX sans FMA), dont le CPUID guide la
# bibliothèque C et le choix du jeu d'instructions du pas. Pour chacun :
#   - le pas prend le jeu attendu (sse4.1, sse2, avx) et les essais du sinus,
#     du passage et des empreintes de tests_modele passent ;
#   - vorn2mesure serie des états préparés vv, rr et kk pendant 300 unités de
#     temps donne la série CSV et l'emplacement enregistré octet pour octet
#     de ce processeur-ci.
# vv et kk sont chaotiques : avec le sin de la bibliothèque C, leurs séries
# s'écartaient sous Nehalem.
#
# Usage : test_processeurs.py <vorn2mesure> <tests_modele> <travail>

import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bout_en_bout"))
import harnais as h  # noqa: E402

# Modèle de qemu, jeu attendu, états rejoués.
PROCESSEURS = [
    ("Nehalem-v1", "sse4.1", ("vv", "rr", "kk")),
    ("SandyBridge-v1", "avx", ("vv", "rr", "kk")),
    ("core2duo", "sse2", ("kk",)),
]
TEMPS = "300"
EMPLACEMENT = "s"
DELAI = 1200  # s, un état sous qemu sur une machine de deux cœurs chargée
ESSAIS_MODELE = "Sinus.*:Passe.*:Determinisme.*"


def lance(commande, env=None):
    return subprocess.run(commande, capture_output=True, text=True, timeout=DELAI,
                          env=dict(os.environ, **(env or {})))


def serie(mesure, etat, repertoire, qemu=None):
    """La série de l'état et son emplacement final, dans repertoire ; rend
    (statut, erreur, octets de la série, du fichier de paramètres, des positions)."""
    sortie = os.path.join(repertoire, f"serie_{etat}.csv")
    r = lance((qemu or []) + [mesure, "serie", "etat", etat, "temps", TEMPS, "enregistre", EMPLACEMENT,
                              "repertoire", repertoire, "sortie", sortie])
    lire = [sortie] + [os.path.join(repertoire, "donnees", "enregistrement", f"{f}_{EMPLACEMENT}.vorn")
                       for f in ("parametre", "position")]
    octets = [open(f, "rb").read() if os.path.isfile(f) else None for f in lire]
    return (r.returncode, r.stderr[-2000:], *octets)


def repertoire_de_travail(racine, nom, travail):
    """Un répertoire de l'outil, garni des états préparés de la construction."""
    d = os.path.join(racine, nom)
    shutil.copytree(os.path.join(travail, "donnees"), os.path.join(d, "donnees"))
    return d


def corps(b, mesure, tests_modele, travail):
    qemu = shutil.which("qemu-x86_64")
    if qemu is None:
        raise h.Echec("qemu-x86_64 introuvable (paquet Debian qemu-user)")
    racine = tempfile.mkdtemp(prefix="vorn2_processeurs_")
    try:
        taches = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as fils:
            for modele, jeu, etats in PROCESSEURS:
                taches[(modele, "essais")] = fils.submit(
                    lance, [qemu, "-cpu", modele, tests_modele, f"--gtest_filter={ESSAIS_MODELE}"],
                    {"VORN2_JEU_ATTENDU": jeu})
                for etat in etats:
                    d = repertoire_de_travail(racine, f"{modele}_{etat}", travail)
                    taches[(modele, etat)] = fils.submit(serie, mesure, etat, d, [qemu, "-cpu", modele])
            for etat in ("vv", "rr", "kk"):
                d = repertoire_de_travail(racine, f"natif_{etat}", travail)
                taches[("natif", etat)] = fils.submit(serie, mesure, etat, d)
        resultats = {cle: t.result() for cle, t in taches.items()}

        for etat in ("vv", "rr", "kk"):
            statut, erreur, *_ = resultats[("natif", etat)]
            b.egal(0, statut, f"{etat} sur ce processeur : statut ({erreur})")
        for modele, jeu, etats in PROCESSEURS:
            r = resultats[(modele, "essais")]
            b.egal(0, r.returncode, f"{modele} : tests_modele, jeu {jeu} attendu\n{r.stdout[-3000:]}")
            for etat in etats:
                statut, erreur, *octets = resultats[(modele, etat)]
                b.egal(0, statut, f"{modele}, {etat} : statut ({erreur})")
                natif = resultats[("natif", etat)][2:]
                for nom, attendu, obtenu in zip(("série CSV", "paramètres", "positions"), natif, octets):
                    b.vrai(attendu is not None and attendu == obtenu,
                           f"{modele}, {etat} : {nom} identique à celle de ce processeur "
                           f"({len(attendu or b'')} et {len(obtenu or b'')} octets)")
    finally:
        shutil.rmtree(racine, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(f"usage : {sys.argv[0]} <vorn2mesure> <tests_modele> <travail>")
        return 2
    h.execute("processeurs", corps, *(os.path.abspath(a) for a in sys.argv[1:]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
