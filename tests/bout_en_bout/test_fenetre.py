# tests/bout_en_bout/test_fenetre.py — la fenêtre s'ouvre, la chaîne et son
# support sont dessinés où la projection les met, la chaîne bouge, la
# fermeture donne toute la suite des suppressions ; sans images, le
# programme le dit et tourne quand même.

import re
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

DEMARRAGE = [
    "\nDémarrage de Vorn2\n",
    "\nInitialisations des options\n",
    "Traitement des options de la ligne de commande\n",
    "Initialisations et créations\n",
    " Initialisation du système\n",
    " Création du système\n",
    " Initialisation du graphe\n",
    " Création du graphe\n",
    "Graphe créé\n",
    " Initialisation SDL\n",
    " Initialisation des commmandes\n",
    " Initialisation horloge SDL\n",
    "Simulation graphique du système\n",
]
FERMETURE = [
    "\nSuppression du controleur\n",
    "Suppression du système\n",
    "Suppression du graphe\n",
    "Suppression de l'horloge\n",
    "Suppression du rendu\n",
    "Suppression de la fenêtre\n",
    "Sortie de la SDL\n",
    "\nSortie de Vorn2\n",
]
# Sans option : dissipation uniforme puis nulle, extrémités libres.
SORTIE_DEFAUT = ("Dissipation =  3.316\n"
                 "Dissipation =  0.000\n"
                 "Couplage dernier =  0.000\n"
                 "Système supprimé\n"
                 "Graphe supprimé\n")

ZONE_CHAINE = (0, 0, 722, 534)  # à gauche de limiteDroite, au-dessus de limiteBas


def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def verifie_support(b, image, proj, quoi):
    """Faces grises et arêtes sombres du support vu du point de vue initial."""
    faces = {
        "côté +y": [4, 6, 8, 10],
        "dessus du bloc": [10, 8, 9, 11],
        "sol court": [0, 1, 5, 4],
        "contrefort": [13, 0, 1],
    }
    for nom, coins in faces.items():
        x, y = centre([proj.coin(i) for i in coins])
        n = image.compte(h.FACE, x - 2, y - 2, x + 2, y + 2)
        b.vrai(n >= 20, f"{quoi} : face {nom} grise (127,127,127) autour de ({x}, {y}) :"
               f" {n}/25 points, couleur au centre {image.px(x, y)}")
    # Arête verticale extérieure du côté +y (coins 6 à 8), en couleurTrait.
    (x6, y6), (x8, y8) = proj.coin(6), proj.coin(8)
    ym = (y6 + y8) // 2
    n = image.compte(h.TRAIT, x6 - 1, ym - 10, x6 + 1, ym + 10)
    b.vrai(n >= 15, f"{quoi} : arête ({x6},{y6})-({x8},{y8}) en (15,15,15) : {n} points")


def verifie_chaine_levee(b, image, proj, quoi):
    """Au départ les pendules sont à 3 rad, presque debout : au-dessus de l'axe."""
    dessus = dessous = 0
    for k in range(5, 150, 10):
        (ax, ay), _ = proj.pendule(k, 0.0)
        dessus += image.compte_si(h.tige, ax - 8, ay - 110, ax + 8, ay - 15)
        dessous += image.compte_si(h.tige, ax - 8, ay + 15, ax + 8, ay + 110)
    b.vrai(dessus >= 150, f"{quoi} : tiges au-dessus de l'axe ({dessus} points de tige)")
    b.vrai(dessous <= dessus // 10,
           f"{quoi} : tiges sous l'axe ({dessous} points) alors que les pendules sont levés")


def avec_images(b, binaire, travail):
    # En pause au départ : la chaîne levée à 3 rad tomberait en moins d'une seconde.
    with h.Session(binaire, travail, options=["modePause", "-1"], nom="fenetre") as s:
        b.egal("Vorn2", s.titre(), "titre de la fenêtre")
        _, _, largeur, hauteur = s.geometrie()
        b.egal((868, 626), (largeur, hauteur), "taille de la fenêtre (xwininfo)")
        erreur = s.attend_texte("erreur", "Simulation graphique du système\n")
        b.suite(DEMARRAGE, erreur, "messages de démarrage dans l'ordre")
        b.vrai("ERREUR" not in erreur, f"pas d'erreur au démarrage : {erreur!r}")

        proj = h.Projection()
        s.barriere()
        premiere = s.attend_image("depart", lambda im: im.compte(h.FACE, 0, 0, 867, 625) > 500)
        verifie_support(b, premiere, proj, "départ")
        verifie_chaine_levee(b, premiere, proj, "départ")

        # Espace : la simulation part, la chaîne tombe.
        b.egal(("", ""), s.tape("space"), "Espace : rien sur la console")
        avant = s.capture("en_marche")
        s.barriere()
        apres = s.capture("plus_tard")
        changes = avant.points_changes(apres, *ZONE_CHAINE)
        b.vrai(len(changes) >= 100,
               f"la chaîne bouge entre deux captures ({len(changes)} points changés)")
        b.egal(0, avant.differences(apres, 822, 0, 867, 625),
               "la colonne de boutons ne change pas d'elle-même")

        statut = s.ferme()
        b.egal(0, statut, "statut de sortie après la fermeture de la fenêtre")
        erreur = s.erreur.texte()
        b.suite(DEMARRAGE + FERMETURE, erreur, "messages de fermeture dans l'ordre")
        b.vrai(erreur.endswith(FERMETURE[-1]),
               f"la sortie d'erreur se termine par « Sortie de Vorn2 » : {erreur[-80:]!r}")
        b.egal("Option modePause valide, modePause = -1\n" + SORTIE_DEFAUT, s.sortie.texte(),
               "sortie standard avec modePause -1")


def sans_images(b, binaire, travail):
    # Sans option : la transcription est celle des valeurs par défaut.
    with h.Session(binaire, travail, vide=True, nom="sans_images") as s:
        erreur = s.attend_texte("erreur", "Simulation graphique du système\n")
        texture = r"ERREUR grapheInitialisation : Erreur creation texture : [^\n]*\n"
        motif = ""
        for image in h.IMAGES:
            motif += r"ERREUR chargement image, " + re.escape(image) + r" : [^\n]*\n" + texture
            if image == "mobile.bmp":
                # Sans fin de ligne : le message suivant continue la ligne.
                motif += r"ERREUR grapheInitialisation : Erreur SDL_SetRenderDrawBlendMode : [^\n]*\."
        trouve = re.search(r" Initialisation SDL\n" + motif + r" Initialisation des commmandes\n",
                           erreur)
        b.vrai(trouve is not None,
               "sans images : messages de chargement et de texture des six images, celui du"
               f" mode de mélange juste après mobile.bmp\n    obtenu : {erreur!r}")
        s.barriere()
        image = s.attend_image("sans_images", lambda im: im.compte(h.FACE, 0, 0, 867, 625) > 500)
        b.vrai(image.compte(h.FACE, 0, 0, 867, 625) > 500,
               "sans images : le support est dessiné quand même")
        b.egal(0, s.ferme(), "sans images : statut de sortie")
        b.suite(FERMETURE, s.erreur.texte(), "sans images : messages de fermeture")
        b.egal(SORTIE_DEFAUT, s.sortie.texte(), "sans images : sortie standard sans option")


def corps(b, binaire, travail):
    avec_images(b, binaire, travail)
    sans_images(b, binaire, travail)


if __name__ == "__main__":
    h.principal("fenêtre", corps)
