# tests/paquet/test_installation.py — « cmake --install » dans un DESTDIR
# (préfixe /usr/local, celui par défaut), puis le lanceur installé démarré
# sous le pilote vidéo factice dans un HOME temporaire : le répertoire de
# données paraît avec les images et les états préparés, la transcription du
# démarrage est celle d'usage, les emplacements de l'utilisateur survivent à
# une remise à jour, et un répertoire de données impossible (fichier à sa
# place, dossier personnel en lecture seule) est dit sans empêcher le départ.

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import commun_paquet as c  # noqa: E402

# Les messages du lanceur quand le répertoire de données est impossible.
REPLI = "Vorn2 démarre quand même, dans "


def verifie_fichiers(b, prefixe, travail):
    """Ce que l'installation pose sous le préfixe."""
    for chemin in ("bin/vorn2", "bin/vorn2mesure", "lib/vorn2/vorn2", "lib/vorn2/vorn2images",
                   "lib/vorn2/vorn2etats"):
        b.vrai(os.access(os.path.join(prefixe, chemin), os.X_OK), f"{chemin} installé, exécutable")
    partage = os.path.join(prefixe, "share", "vorn2")
    for image in c.IMAGES:
        b.vrai(os.path.isfile(os.path.join(partage, image))
               and c.contenu(os.path.join(partage, image)) == c.contenu(os.path.join(travail, image)),
               f"share/vorn2/{image} installée, celle de la construction")
    enregistrement = os.path.join(partage, "donnees", "enregistrement")
    installes = set(os.listdir(enregistrement))
    attendus = c.emplacements_prepares(os.path.join(travail, "donnees", "enregistrement"))
    b.egal(60, len(attendus), "trente états préparés dans la construction")
    b.egal(sorted(attendus), sorted(installes),
           "share/vorn2/donnees/enregistrement : les états préparés, rien d'autre")

    bureau = os.path.join(prefixe, "share", "applications", "vorn2.desktop")
    with open(bureau, encoding="utf-8") as f:
        entree = f.read().splitlines()
    for ligne in ("Exec=vorn2", "Icon=vorn2", "Type=Application"):
        b.vrai(ligne in entree, f"entrée de menu : {ligne}")
    if shutil.which("desktop-file-validate"):
        r = subprocess.run(["desktop-file-validate", bureau], capture_output=True, text=True)
        b.egal((0, ""), (r.returncode, r.stdout + r.stderr), "desktop-file-validate")

    for cote in (48, 128, 256):
        chemin = os.path.join(prefixe, f"share/icons/hicolor/{cote}x{cote}/apps/vorn2.png")
        largeur, hauteur, pixels = c.png(chemin)
        b.egal((cote, cote), (largeur, hauteur), f"icône {cote}x{cote} : taille")
        # Coins transparents, centre et plaque opaques.
        b.egal(0, pixels[0][3], f"icône {cote} : coin transparent")
        b.egal(255, pixels[cote // 2][4 * (cote // 2) + 3], f"icône {cote} : centre opaque")
        b.egal(255, pixels[cote // 8][4 * (cote // 2) + 3], f"icône {cote} : plaque opaque")

    # Les deux manuels : (page, en-tête, sections dans l'ordre, mots qui y sont).
    manuels = [
        ("vorn2.1.gz", ".TH VORN2 1",
         ["NOM", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDES", "EXPÉRIENCES PRÉPARÉES",
          "FICHIERS", "AIDE DU PROGRAMME"],
         ["nombre", "duree", "dt", "soliton", "modePause", "support", "equation",
          "Shift+Ctrl+lettre", "Ctrl+z", ".local/share/vorn2", "AIDE DE Vorn2",
          "OPTIONS DE LA LIGNE DE COMMANDE"]),
        ("vorn2mesure.1.gz", ".TH VORN2MESURE 1",
         ["NOM", "SYNOPSIS", "DESCRIPTION", "AIDE DU PROGRAMME", "VOIR AUSSI"],
         ["serie", "diagramme", "courbe", "spectre", "joindre", "independant", "SLURM_ARRAY_TASK_ID",
          "McLaughlin", "FFTW", "Usage : vorn2mesure COMMANDE", "vorn2(1)", "Statuts de sortie",
          "La chaîne a divergé", "vorn2mesure.journal"]),
    ]
    for page, entete, sections, mots in manuels:
        manuel = os.path.join(prefixe, "share", "man", "man1", page)
        with gzip.open(manuel, "rt", encoding="utf-8") as f:
            source = f.read()
        b.vrai(entete in source, f"{page} : section 1")
        r = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", manuel],
                           capture_output=True, text=True, env=dict(os.environ, MANWIDTH="100"))
        b.egal((0, ""), (r.returncode, r.stderr), f"man --warnings : {page} se lit sans avertissement")
        # Sans terminal, man écrit le gras en surfrappe (c, retour arrière, c).
        texte = re.sub(".\b", "", r.stdout).replace("\u2212", "-")
        b.suite(sections, texte, f"{page} : ses sections, dans l'ordre")
        for mot in mots:
            b.vrai(mot in texte, f"{page} : « {mot} » y est")


def corps(b, construction, programme, travail):
    racine = tempfile.mkdtemp(prefix="vorn2_installation_")
    try:
        essai(b, racine, construction, programme, travail)
    finally:
        c.efface(racine)


def essai(b, racine, construction, programme, travail):
    c.ouvre_a_tous(racine)
    prefixe = c.installe(construction, os.path.join(racine, "destdir"))
    verifie_fichiers(b, prefixe, travail)
    lanceur = os.path.join(prefixe, "bin", "vorn2")
    partage = os.path.join(prefixe, "share", "vorn2")

    usuel = c.reference(programme, travail)
    b.egal(0, usuel[0], "programme de la construction : statut")
    b.vrai(usuel[2].startswith("\nDémarrage de Vorn2\n") and usuel[2].endswith("\nSortie de Vorn2\n"),
           f"transcription d'usage complète : {usuel[2]!r}")

    # 1. Premier démarrage : le répertoire de données paraît, garni.
    home = os.path.join(racine, "home")
    os.mkdir(home)
    donnees = os.path.join(home, ".local", "share", "vorn2")
    enregistrement = os.path.join(donnees, "donnees", "enregistrement")
    b.egal(usuel, c.lance([lanceur], c.environnement(home)),
           "premier démarrage : statut et transcription d'usage, rien de plus")
    for image in c.IMAGES:
        b.vrai(c.contenu(os.path.join(donnees, image)) == c.contenu(os.path.join(partage, image)),
               f"{image} dans le répertoire de données")
    prepares = c.emplacements_prepares(os.path.join(partage, "donnees", "enregistrement"))
    b.egal(sorted(prepares), sorted(os.listdir(enregistrement)),
           "le répertoire d'enregistrement tient les états préparés, rien d'autre")
    b.vrai(all(c.contenu(os.path.join(enregistrement, f))
               == c.contenu(os.path.join(partage, "donnees", "enregistrement", f)) for f in prepares),
           "états préparés identiques à ceux de l'installation")
    c.mesure_installee(b, os.path.join(prefixe, "bin", "vorn2mesure"), donnees, home)
    if c.module_python(construction) is not None:
        c.python_installe(b, os.path.join(prefixe, "lib", "python3", "dist-packages"), donnees,
                          home)

    # 2. Emplacements plantés : l'utilisateur a ses états a, b et z et une
    # note ; un état préparé et une image ont vieilli ; l'installation porte,
    # par erreur, un emplacement b d'une lettre.
    plantes = {}
    for nom in ("parametre_a.vorn", "position_a.vorn", "parametre_b.vorn", "position_z.vorn",
                "notes.txt"):
        plantes[nom] = f"à moi : {nom}\n".encode()
    for nom, octets in plantes.items():
        with open(os.path.join(enregistrement, nom), "wb") as f:
            f.write(octets)
    with open(os.path.join(enregistrement, "parametre_aa.vorn"), "wb") as f:
        f.write(b"vieux\n")
    with open(os.path.join(donnees, "vorn.bmp"), "wb") as f:
        f.write(b"vieille image")
    intrus = os.path.join(partage, "donnees", "enregistrement", "parametre_b.vorn")
    with open(intrus, "wb") as f:
        f.write(b"de l'installation\n")

    b.egal(usuel, c.lance([lanceur], c.environnement(home)),
           "second démarrage : statut et transcription d'usage")
    for nom, octets in plantes.items():
        b.egal(octets, c.contenu(os.path.join(enregistrement, nom)), f"{nom} planté, intact")
    b.egal(sorted(prepares | set(plantes)), sorted(os.listdir(enregistrement)),
           "rien d'ajouté ni d'effacé autour des emplacements plantés")
    b.vrai(c.contenu(os.path.join(enregistrement, "parametre_aa.vorn"))
           == c.contenu(os.path.join(partage, "donnees", "enregistrement", "parametre_aa.vorn")),
           "l'état préparé vieilli est remis à jour")
    b.vrai(c.contenu(os.path.join(donnees, "vorn.bmp")) == c.contenu(os.path.join(partage, "vorn.bmp")),
           "l'image vieillie est remise à jour")
    os.remove(intrus)

    # 3. XDG_DATA_HOME absolu choisit la base ; relatif, il ne compte pas.
    xdg = os.path.join(racine, "xdg")
    home2 = os.path.join(racine, "home2")
    os.mkdir(home2)
    b.egal(usuel, c.lance([lanceur], c.environnement(home2, XDG_DATA_HOME=xdg)),
           "XDG_DATA_HOME absolu : transcription d'usage")
    b.vrai(os.path.isfile(os.path.join(xdg, "vorn2", "vorn.bmp")), "XDG_DATA_HOME absolu : la base")
    b.vrai(not os.path.exists(os.path.join(home2, ".local")), "XDG_DATA_HOME absolu : HOME intact")
    b.egal(usuel, c.lance([lanceur], c.environnement(home2, XDG_DATA_HOME="relatif/xdg")),
           "XDG_DATA_HOME relatif : transcription d'usage")
    b.vrai(os.path.isfile(os.path.join(home2, ".local", "share", "vorn2", "vorn.bmp")),
           "XDG_DATA_HOME relatif : ignoré, HOME/.local/share sert")

    # 4. Un fichier à la place du répertoire de données : dit, et le
    # programme démarre quand même, le fichier intact.
    base = os.path.join(racine, "base-fichier")
    os.mkdir(base)
    with open(os.path.join(base, "vorn2"), "wb") as f:
        f.write(b"pas un dossier\n")
    statut, sortie, erreur = lance_repli(b, [lanceur], c.environnement(home2, XDG_DATA_HOME=base),
                                         "fichier à la place")
    attendu = f"vorn2 : {base}/vorn2 existe mais n'est pas un répertoire.\n"
    verifie_repli(b, usuel, (statut, sortie, erreur), attendu, "fichier à la place")
    b.egal(b"pas un dossier\n", c.contenu(os.path.join(base, "vorn2")), "le fichier en place, intact")

    # 5. Dossier personnel en lecture seule, pour un utilisateur ordinaire.
    fermee = os.path.join(racine, "home-fermee")
    os.mkdir(fermee)
    os.chmod(fermee, 0o555)
    statut, sortie, erreur = lance_repli(b, c.en_utilisateur([lanceur]), c.environnement(fermee),
                                         "dossier personnel en lecture seule")
    attendu = f"vorn2 : impossible de créer le répertoire de données {fermee}/.local/share/vorn2.\n"
    verifie_repli(b, usuel, (statut, sortie, erreur), attendu, "dossier personnel en lecture seule")
    b.egal([], os.listdir(fermee), "rien d'écrit dans le dossier personnel fermé")

    # 6. Sans HOME ni XDG_DATA_HOME.
    env = c.environnement(home)
    del env["HOME"]
    attendu = "vorn2 : ni XDG_DATA_HOME ni HOME ne donnent de répertoire de données.\n"
    verifie_repli(b, usuel, lance_repli(b, [lanceur], env, "sans HOME"), attendu, "sans HOME")


def provisoire_dit(erreur):
    """Le répertoire provisoire que la seconde ligne du lanceur annonce."""
    lignes = erreur.split("\n")
    seconde = lignes[1] if len(lignes) > 1 else ""
    return seconde[len("vorn2 : " + REPLI):].split(" ; ")[0]


def lance_repli(b, lanceur, env, quoi):
    """Le lanceur qui se replie : pendant que le programme tourne, le
    répertoire provisoire tient les états préparés ; rend ce que rend lance."""
    def pendant(erreur):
        enregistrement = os.path.join(provisoire_dit(erreur), "donnees", "enregistrement")
        b.vrai(os.path.islink(os.path.join(enregistrement, "parametre_aa.vorn")),
               f"{quoi} : les états préparés sont là, dans le répertoire provisoire")
    return c.lance(lanceur, env, pendant=pendant)


def verifie_repli(b, usuel, obtenu, premiere, quoi):
    """Le lanceur dit la cause, puis où il démarre ; le reste est d'usage, et
    le répertoire provisoire est parti avec le programme."""
    statut, sortie, erreur = obtenu
    lignes = erreur.split("\n", 2)
    b.egal(premiere, lignes[0] + "\n", f"{quoi} : la cause, en français")
    seconde = lignes[1] if len(lignes) > 1 else ""
    b.vrai(seconde.startswith("vorn2 : " + REPLI) and seconde.endswith(
        " ; les états enregistrés par Shift+Ctrl+lettre n'y seront pas gardés."),
        f"{quoi} : le départ dans un répertoire provisoire est dit : {seconde!r}")
    b.egal(usuel, (statut, sortie, lignes[2] if len(lignes) > 2 else ""),
           f"{quoi} : le programme démarre et s'arrête comme d'usage")
    provisoire = provisoire_dit(erreur)
    b.vrai(provisoire.startswith(tempfile.gettempdir() + "/vorn2."),
           f"{quoi} : répertoire provisoire sous {tempfile.gettempdir()} : {provisoire!r}")
    b.vrai(not os.path.lexists(provisoire), f"{quoi} : le répertoire provisoire est retiré à la fin")
    if os.path.lexists(provisoire) and provisoire.startswith(tempfile.gettempdir() + "/vorn2."):
        c.efface(provisoire)


if __name__ == "__main__":
    c.principal("installation", corps, ["construction", "programme vorn2", "travail"])
