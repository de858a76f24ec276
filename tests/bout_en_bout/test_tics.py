# tests/bout_en_bout/test_tics.py — la fenêtre répond quelle que soit la
# charge. 601 pendules, 601 pas par tic, le couplage et la dissipation à
# leurs bornes au plus grand pas : la chaîne diverge, c'est annoncé une fois,
# elle n'est plus dessinée, et les positions initiales du panneau la
# ramènent. Le fil principal arrêté plusieurs périodes (un cycle qui
# n'en finit pas) ne trouve ensuite qu'un tic en file : une touche, la
# fermeture et SIGTERM passent après au plus un cycle de plus.

import re
import signal
import sys
import time

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

OPTIONS = ["nombre", "601", "duree", "601", "dt", "0.00299", "modePause", "-1"]
PAS_PAR_CYCLE = 601 * h.f32(0.00299)  # avance du chrono à chaque cycle
ANNONCE = ("La chaîne a divergé : ses angles ne sont plus des nombres finis. "
           "Les positions initiales du panneau (ou un chargement) la ramènent.\n")
CHRONO = re.compile(r"\(\*moteurs\)\.chrono = *(-?\d+\.\d+)\n")
ARRET = 3.0          # s : le fil principal arrêté, plus de 27 périodes
CYCLES_MAX = 4       # le cycle d'avant l'arrêt, celui en cours, le tic en file, une marge
ZONE_TIGES = (0, 0, 722, 390)  # la zone de la chaîne, au-dessus des courbes


def chrono(s, depuis, delai=60):
    """Le chrono du premier rapport de F6 écrit après la position depuis, et
    la position qui suit ce rapport."""
    limite = time.monotonic() + delai
    while True:
        m = CHRONO.search(s.sortie.texte(), depuis)
        if m is not None:
            return float(m.group(1)), m.end()
        if s.programme.poll() is not None:
            s.sortie.fin()  # tout ce que le programme a écrit avant de finir
            m = CHRONO.search(s.sortie.texte(), depuis)
            if m is not None:
                return float(m.group(1)), m.end()
        if time.monotonic() > limite or s.programme.poll() is not None:
            raise h.Echec("pas de rapport du chrono (F6)" + s.extrait())
        time.sleep(0.02)


def cycles_pendant_un_arret(b, s, quoi, pendant_l_arret=()):
    """F6, puis le fil principal arrêté ARRET s pendant lesquelles F6 est tapé
    de nouveau (et pendant_l_arret fait) ; rend le nombre de cycles joués
    entre les deux rapports."""
    depart = s.position("sortie")
    s.touches("F6")
    avant, fin = chrono(s, depart)
    with s.fil_principal_arrete():
        s.touches("F6")
        for faire in pendant_l_arret:
            faire()
        time.sleep(ARRET)
    apres, _ = chrono(s, fin)
    cycles = round((apres - avant) / PAS_PAR_CYCLE)
    print(f"{quoi} : {cycles} cycles entre les deux rapports", flush=True)
    b.vrai(cycles <= CYCLES_MAX,
           f"{quoi} : {cycles} cycles joués avant la touche tapée pendant {ARRET} s d'arrêt"
           f" du fil principal (au plus {CYCLES_MAX} : un seul tic en file)")
    return cycles


def diverge(b, binaire, travail):
    with h.Session(binaire, travail, options=OPTIONS, nom="tics") as s:
        d = h.Disposition()
        s.tape(*(["a"] * 45 + ["f"] + ["d"] * 16))
        for _ in range(4):
            sortie, _ = s.molette(*d.rotatif(1), haut=True)
        b.egal("Dissipation = 323.101\n", sortie, "dissipation à sa borne, par la molette")

        debut = s.position("erreur")
        s.touches("space")
        s.attend_texte("erreur", ANNONCE, depuis=debut, delai=150)
        annonce = s.position("erreur")

        # Plus de tiges : la chaîne divergée n'est pas dessinée, le support si.
        s.barriere()
        image = s.capture("divergee")
        tiges = image.compte_si(h.tige, *ZONE_TIGES)
        b.vrai(tiges == 0, f"chaîne divergée : {tiges} points de tige dessinés")
        b.vrai(image.compte(h.FACE, 0, 0, 867, 625) > 500, "chaîne divergée : support dessiné")

        cycles_pendant_un_arret(b, s, "touche sous charge")

        # Les positions initiales la ramènent ; elle diverge encore : seconde annonce.
        s.clique(*d.boutonBas(11))
        image = s.capture("ramenee")
        tiges = image.compte_si(h.tige, *ZONE_TIGES)
        b.vrai(tiges > 1000, f"chaîne ramenée : {tiges} points de tige seulement")
        b.egal(1, s.erreur.texte().count(ANNONCE), "annoncée une fois tant qu'elle diverge")
        s.attend_texte("erreur", ANNONCE, depuis=annonce, delai=150)

        # La fermeture demandée pendant l'arrêt passe juste après la touche.
        cycles_pendant_un_arret(b, s, "fermeture sous charge", [s.demande_fermeture])
        b.egal(0, s.attend_fin(30), "statut après la fermeture sous charge")
        erreur = s.erreur.texte()
        b.egal(2, erreur.count(ANNONCE), "deux divergences, deux annonces")
        b.vrai(erreur.endswith("\nSortie de Vorn2\n"),
               f"fin complète après la fermeture : {erreur[-120:]!r}")


def sigterm(b, binaire, travail):
    # Sans divergence, la charge la plus forte : SIGTERM pendant l'arrêt.
    with h.Session(binaire, travail, options=OPTIONS, nom="sigterm") as s:
        s.tape("space")
        cycles_pendant_un_arret(b, s, "SIGTERM sous charge",
                                [lambda: s.programme.send_signal(signal.SIGTERM)])
        b.egal(0, s.attend_fin(30), "statut après SIGTERM")
        erreur = s.erreur.texte()
        b.vrai(erreur.endswith("\nSortie de Vorn2\n"), f"fin complète après SIGTERM : {erreur[-120:]!r}")
        b.vrai(ANNONCE not in erreur, "chaîne calme annoncée divergée")


def corps(b, binaire, travail):
    diverge(b, binaire, travail)
    sigterm(b, binaire, travail)


if __name__ == "__main__":
    h.principal("tics", corps)
