# tests/bout_en_bout/test_sauvegardes.py — des sauvegardes qui ne se
# déchirent pas, dans une vraie fenêtre : kill -9 à des instants tirés au
# hasard pendant les sauvegardes d'un emplacement (une chaîne de 601
# pendules), puis, au chargement suivant, l'emplacement entier dans l'un des
# deux états et aucun reste ; enfin des liens, des tubes et des répertoires
# plantés dans donnees/enregistrement, sans rien écrit au dehors ni fenêtre
# figée.

import collections
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

ESSAIS = 100
OPTIONS = ["nombre", "601", "modePause", "-1"]
# Une sauvegarde de 601 pendules dure quelques millisecondes (trois fichiers
# et le répertoire mis sur le disque) : la mise à mort tombe dans cet
# intervalle après que la sauvegarde s'est annoncée.
DELAI_MAX = 0.008
# Un xdotool compte ce délai à chaque touche et à chaque modificateur : au
# plus court sans que SDL y voie des répétitions (12 ms).
DELAI_RAFALE = 20
ERREUR = ("Erreur d'ouverture du fichier d'enregistrement\n"
          "\tVérifier le répertoire donnees/enregistrement\n")


def lis(chemin):
    with open(chemin, "rb") as f:
        return f.read()


def etat(rep, nom):
    """(paramètres, positions) de l'emplacement, None pour un fichier absent."""
    fichiers = (f"parametre_{nom}.vorn", f"position_{nom}.vorn")
    return tuple(lis(os.path.join(rep, f)) if os.path.isfile(os.path.join(rep, f)) else None
                 for f in fichiers)


def restes(rep):
    return sorted(f for f in os.listdir(rep) if f.endswith((".tmp", ".journal")))


def decrit(e, x, y):
    noms = {x[0]: "X", y[0]: "Y"}, {x[1]: "X", y[1]: "Y"}
    return "paramètres %s, positions %s" % tuple(n.get(v, "autre" if v else "absent")
                                                 for n, v in zip(noms, e))


def attend_occurrences(s, texte, n, depuis, delai=30):
    """Attend la n-ième occurrence de texte sur la sortie d'erreur, au plus
    près (la mise à mort doit tomber pendant la sauvegarde)."""
    limite = time.monotonic() + delai
    while True:
        if s.erreur.texte().count(texte, depuis) >= n:
            return
        if time.monotonic() > limite or s.programme.poll() is not None:
            raise h.Echec(f"{texte!r} n'est pas venu {n} fois en {delai} s" + s.extrait())
        time.sleep(0.0005)


def tape_sans_attendre(s, touches):
    """Les touches envoyées par un xdotool qui tourne pendant qu'on guette."""
    s.focus()
    env = dict(os.environ, DISPLAY=s.affichage)
    return subprocess.Popen(["xdotool", "key", "--delay", str(DELAI_RAFALE)] + touches,
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def charge_a(s):
    """Shift+a, jusqu'à la lecture des positions : l'emplacement a été rangé."""
    debut = s.position("erreur")
    tape_sans_attendre(s, ["shift+a"]).wait(30)
    s.attend_texte("erreur", "Initialisation des positions a\n", depuis=debut)


def mises_a_mort(b, s, rep, x, y):
    # Une graine donnée par VORN2_GRAINE rejoue les mêmes tirages.
    graine = os.environ.get("VORN2_GRAINE", str(time.time_ns()))
    print(f"graine : {graine}", flush=True)
    hasard = random.Random(graine)
    phases = collections.Counter()
    ancien = etat(rep, "a")
    for essai in range(ESSAIS):
        # Une rafale de chargements de x et de y, chacun suivi de sa
        # sauvegarde dans a ; la m-ième est tuée.
        m = hasard.randint(1, 2)
        touches = []
        for i in range(m):
            touches += ["shift+x" if i % 2 == 0 else "shift+y", "shift+ctrl+a"]
        nouveau = x if (m - 1) % 2 == 0 else y
        precedent = ancien if m == 1 else x
        debut = s.position("erreur")
        xdotool = tape_sans_attendre(s, touches)
        attend_occurrences(s, "Ecriture des paramètres a\n", m, debut)
        time.sleep(hasard.uniform(0, DELAI_MAX))
        s.tue()
        xdotool.wait(30)
        laisse = restes(rep)
        journal = os.path.join(rep, "sauvegarde_a.journal")
        if os.path.isfile(journal) and lis(journal).endswith(b"\nfin\n"):
            phase = "journal complet"
        elif laisse:
            phase = "sauvegarde pas encore engagée"
        else:
            phase = "sans reste"
        phases[phase] += 1

        # Le chargement suivant range l'emplacement.
        s.lance()
        charge_a(s)
        obtenu = etat(rep, "a")
        message = f"essai {essai} ({phase}, {laisse})"
        if phase == "journal complet":
            b.vrai(obtenu == nouveau, f"{message} : fini, le nouvel état ; {decrit(obtenu, x, y)}")
        elif phase == "sauvegarde pas encore engagée":
            b.vrai(obtenu == precedent, f"{message} : défait, l'ancien état ; {decrit(obtenu, x, y)}")
        else:
            b.vrai(obtenu in (precedent, nouveau),
                   f"{message} : l'ancien ou le nouvel état ; {decrit(obtenu, x, y)}")
        b.egal([], restes(rep), f"{message} : aucun reste après le chargement")
        ancien = obtenu
    print(f"{ESSAIS} mises à mort : " + ", ".join(f"{n} {p}" for p, n in sorted(phases.items())),
          flush=True)
    # Il faut que des mises à mort tombent au milieu des sauvegardes.
    b.vrai(phases["sauvegarde pas encore engagée"] + phases["journal complet"] >= ESSAIS // 10,
           f"assez de sauvegardes interrompues : {dict(phases)}")


def plantes(b, s, rep, x):
    """Liens, tubes et répertoires plantés : rien d'écrit au dehors, la
    fenêtre répond (chaque action finit par la barrière), rien ne change."""
    with tempfile.TemporaryDirectory(prefix="vorn2_dehors_") as dehors:
        cible = os.path.join(dehors, "cible.txt")
        with open(cible, "w") as f:
            f.write("à garder\n")
        for nom in ("parametre_a.vorn.tmp", "position_a.vorn.tmp", "parametre_a.vorn",
                    "position_a.vorn"):
            chemin = os.path.join(rep, nom)
            if os.path.lexists(chemin):
                os.remove(chemin)
            os.symlink(cible, chemin)
            sortie, _ = s.tape("shift+x", "shift+ctrl+a")
            b.vrai("Erreur d'ouverture" not in sortie, f"lien à {nom} : la sauvegarde réussit : {sortie!r}")
            b.egal("à garder\n", open(cible).read(), f"lien à {nom} : rien d'écrit au dehors")
            b.egal(x, etat(rep, "a"), f"lien à {nom} : l'emplacement a le nouvel état")
            b.vrai(not os.path.islink(os.path.join(rep, "parametre_a.vorn"))
                   and not os.path.islink(os.path.join(rep, "position_a.vorn")),
                   f"lien à {nom} : l'emplacement est fait de fichiers")
            b.egal([], restes(rep), f"lien à {nom} : aucun reste")

    for genre in ("tube", "répertoire"):
        for nom in ("parametre_a.vorn", "position_a.vorn"):
            chemin = os.path.join(rep, nom)
            os.remove(chemin)
            if genre == "tube":
                os.mkfifo(chemin)
            else:
                os.mkdir(chemin)
            sortie, erreur = s.tape("shift+a")
            quoi = f"{genre} à la place de {nom}"
            b.vrai(sortie.count(ERREUR) == 1, f"{quoi} : les deux lignes d'erreur une fois : {sortie!r}")
            if nom.startswith("parametre"):
                b.vrai("Suppression du système" not in erreur,
                       f"{quoi} : le système n'est pas reconstruit : {erreur!r}")
            if genre == "tube":
                os.remove(chemin)
            else:
                os.rmdir(chemin)
            # Rien n'y a été écrit : l'emplacement se refait par une sauvegarde.
            s.tape("shift+x", "shift+ctrl+a")
            b.egal(x, etat(rep, "a"), f"{quoi} : l'emplacement se refait ensuite")

    # Un tube au nom du temporaire ne fait pas de l'emplacement un tube.
    os.mkfifo(os.path.join(rep, "position_a.vorn.tmp"))
    s.tape("shift+y", "shift+ctrl+a")
    b.vrai(os.path.isfile(os.path.join(rep, "position_a.vorn"))
           and not os.path.exists(os.path.join(rep, "position_a.vorn.tmp")),
           "tube au temporaire : l'emplacement reste un fichier, le tube est retiré")


def corps(b, binaire, travail):
    # Le rendu logiciel démarre plus vite : l'essai porte sur les fichiers.
    os.environ["SDL_RENDER_DRIVER"] = "software"
    os.environ["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
    with h.Session(binaire, travail, options=OPTIONS, nom="sauvegardes") as s:
        rep = os.path.join(s.repertoire, "donnees", "enregistrement")
        s.attend_texte("erreur", "Simulation graphique du système\n")
        s.barriere()
        # Deux états qui diffèrent par leurs deux fichiers : un kink injecté,
        # un cycle, puis deux de plus.
        s.tape("y", "Return", "shift+ctrl+x")
        s.tape("Return", "Return", "shift+ctrl+y")
        x, y = etat(rep, "x"), etat(rep, "y")
        b.vrai(None not in x + y and x[0] != y[0] and x[1] != y[1],
               "les états x et y diffèrent par leurs deux fichiers")
        # Chargé puis sauvegardé, un état redonne les mêmes fichiers.
        s.tape("shift+y", "shift+ctrl+a")
        b.egal(y, etat(rep, "a"), "y chargé puis sauvegardé dans a : les mêmes fichiers")
        s.tape("shift+x", "shift+ctrl+a")
        b.egal(x, etat(rep, "a"), "x chargé puis sauvegardé dans a : les mêmes fichiers")
        if b.echecs:
            return

        debut = time.monotonic()
        mises_a_mort(b, s, rep, x, y)
        print(f"mises à mort : {time.monotonic() - debut:.1f} s", flush=True)
        plantes(b, s, rep, x)
        b.egal(0, s.ferme(), "statut de sortie")


if __name__ == "__main__":
    h.principal("sauvegardes", corps)
