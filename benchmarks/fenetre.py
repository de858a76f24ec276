# benchmarks/fenetre.py — ce que coûte la vraie fenêtre : vorn2 tourne sous
# Xvfb comme sur une machine sans carte graphique, et l'on relève le temps de
# processeur de tous ses fils (/proc/PID/stat) par tic de 110 ms et sa mémoire
# la plus haute (VmHWM), en pause et en marche, à 868 × 626 et à 1920 × 1080.
#
#   python3 benchmarks/fenetre.py [--programme build/release/vorn2]
#       [--travail build/release/travail] [--secondes 20] [--cas N ...]
#       [--env NOM=VALEUR ...]
#
# Une mesure, pas un test : le résultat est un tableau, comparé aux objectifs,
# et le statut est 0 même quand un objectif est manqué (1 si la mesure échoue).

import argparse
import os
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(ICI)
sys.dont_write_bytecode = True  # rien dans l'arbre des sources
sys.path.insert(0, os.path.join(RACINE, "tests", "bout_en_bout"))
import harnais as h  # noqa: E402

TOP = os.sysconf("SC_CLK_TCK")  # unités de /proc/PID/stat par seconde

# (nom, options, taille de la fenêtre, objectif en ms de processeur par tic)
CAS = [
    ("en pause, options par défaut", ["modePause", "-1"], (868, 626), 0.5),
    ("en pause, 601 × 601", ["modePause", "-1", "nombre", "601", "duree", "601"],
     (1920, 1080), 0.5),
    ("options par défaut", [], (868, 626), None),
    ("601 pendules × 601 pas", ["nombre", "601", "duree", "601"], (868, 626), 15.0),
    ("601 pendules × 601 pas", ["nombre", "601", "duree", "601"], (1920, 1080), 20.0),
]
MEMOIRE_MAX = 48.0  # Mio, la plus haute de chaque cas


def temps_processeur(pid):
    """Temps utilisateur et système de tout le processus, tous fils compris (s)."""
    with open(f"/proc/{pid}/stat") as f:
        champs = f.read().rsplit(")", 1)[1].split()
    # Après « pid (nom) » : état, puis… utime et stime sont les champs 14 et 15.
    return (int(champs[11]) + int(champs[12])) / TOP


def memoire(pid, cle):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith(cle + ":"):
                return int(ligne.split()[1]) / 1024.0  # kB -> Mio
    return float("nan")


def fils(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def mesure(programme, travail, options, taille, secondes):
    with h.Session(programme, travail, options=options, nom="mesure") as s:
        s.barriere()
        if taille != (h.LARGEUR, h.HAUTEUR):
            s.redimensionne(*taille)
            limite = time.monotonic() + 30
            while s.geometrie()[2:] != taille:
                if time.monotonic() > limite:
                    raise h.Echec(f"la fenêtre ne prend pas la taille {taille}")
                time.sleep(0.1)
        s.barriere()
        time.sleep(2.0)  # mise en régime : caches du dessin, premières trames
        pid = s.programme.pid
        t0, c0 = time.monotonic(), temps_processeur(pid)
        time.sleep(secondes)
        t1, c1 = time.monotonic(), temps_processeur(pid)
        resultat = {
            "tics": (t1 - t0) / h.PERIODE,
            "cpu": c1 - c0,
            "pic": memoire(pid, "VmHWM"),
            "fils": fils(pid),
        }
        s.ferme()
        return resultat


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--programme", default=os.path.join(RACINE, "build", "release", "vorn2"))
    p.add_argument("--travail", default=os.path.join(RACINE, "build", "release", "travail"))
    p.add_argument("--secondes", type=float, default=20.0, help="durée de chaque relevé")
    p.add_argument("--cas", type=int, action="append",
                   help="numéro d'un cas du tableau (1 à %d), à répéter ; tous par défaut" % len(CAS))
    p.add_argument("--env", action="append", default=[],
                   help="variable d'environnement du programme, NOM=VALEUR")
    a = p.parse_args()
    for v in a.env:
        nom, _, valeur = v.partition("=")
        os.environ[nom] = valeur

    print(f"{a.programme}, relevés de {a.secondes:g} s"
          + (f", {' '.join(a.env)}" if a.env else "")
          + f" ; résolution de /proc : {1000.0 / TOP:g} ms par relevé,"
          f" {1000.0 / TOP / (a.secondes / h.PERIODE):.3f} ms par tic")
    print(f"{'cas':<32} {'fenêtre':>11} {'ms/tic':>8} {'cœur':>6} {'pic Mio':>8} {'fils':>5}"
          "  objectifs")
    manques = 0
    for numero, (nom, options, taille, objectif) in enumerate(CAS, 1):
        if a.cas and numero not in a.cas:
            continue
        r = mesure(a.programme, a.travail, options, taille, a.secondes)
        ms = 1000.0 * r["cpu"] / r["tics"]
        coeur = 100.0 * r["cpu"] / (r["tics"] * h.PERIODE)
        notes = []
        if objectif is not None:
            ok = ms <= objectif
            manques += not ok
            notes.append(f"≤ {objectif:g} ms {'oui' if ok else 'NON'}")
        ok = r["pic"] <= MEMOIRE_MAX
        manques += not ok
        notes.append(f"≤ {MEMOIRE_MAX:g} Mio {'oui' if ok else 'NON'}")
        print(f"{nom:<32} {taille[0]:>5} × {taille[1]:<4} {ms:>8.2f} {coeur:>5.1f}% {r['pic']:>8.1f}"
              f" {r['fils']:>5}  {', '.join(notes)}", flush=True)
    print(f"objectifs manqués : {manques}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except h.Echec as e:
        print("ÉCHEC de la mesure :", e)
        sys.exit(1)
