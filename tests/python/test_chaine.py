# tests/python/test_chaine.py — vorn2.Chaine : la chaîne des mots de l'outil,
# bit pour bit celle de vorn2mesure serie cycle après cycle, ses refus dans
# les mots de l'outil, pas et cycles, angles et vitesses, l'enregistrement
# relu, le GIL rendu pendant le calcul et l'aide en français.

import csv
import math
import os
import pydoc
import shutil
import threading
import time

import numpy as np
import pytest

import vorn2

PREFIXE = "vorn2mesure : "


def mots_outil(mots):
    """Les mots d'un appel Python sur la ligne de commande de l'outil."""
    return [str(x) for nom, valeur in mots.items() for x in (nom, valeur)]


def message_outil(outil, commande, *mots):
    """Le message de refus de l'outil pour ces mots (statut 2 attendu)."""
    statut, erreur = outil(commande, *mots)
    assert statut == 2, erreur
    assert erreur.startswith(PREFIXE), erreur
    return erreur[len(PREFIXE):].rstrip("\n")


def copie_etat(travail, donnees, nom):
    for prefixe in ("parametre_", "position_"):
        shutil.copy(os.path.join(travail, "donnees", "enregistrement", f"{prefixe}{nom}.vorn"),
                    os.path.join(donnees, "donnees", "enregistrement"))


def positions(donnees, nom):
    """(ancien, actuel) du fichier de positions d'un emplacement, en float32."""
    chemin = os.path.join(donnees, "donnees", "enregistrement", f"position_{nom}.vorn")
    with open(chemin, encoding="ascii") as f:
        lignes = [ligne.split() for ligne in f if ligne.strip()]
    return (np.array([a for a, _ in lignes], dtype=np.float32),
            np.array([b for _, b in lignes], dtype=np.float32))


# La chaîne de départ, un état préparé, des réglages du programme, une autre duree.
CAS_TRAJECTOIRE = [
    ({}, 100),
    ({"etat": "dd"}, 100),
    ({"nombre": 40, "soliton": 1, "dt": 0.0005, "equation": 2}, 100),
    ({"etat": "bb"}, 37),
    # Les lignes du fichier par leurs mots, sur un état et sur la chaîne de départ.
    ({"etat": "dd", "couplage": 300, "dt": 0.0009, "courantJosephson": -2}, 100),
    ({"masse": 2, "modeDissipation": 1, "generateur": 1}, 100),
]


@pytest.mark.parametrize("mots,duree", CAS_TRAJECTOIRE)
def test_cycle_apres_cycle_la_chaine_est_celle_de_serie(mots, duree, travail, outil, tmp_path):
    sortie = tmp_path / "serie.csv"
    statut, erreur = outil("serie", *mots_outil(mots), "duree", duree, "temps", 0.5,
                           "repertoire", travail, "sortie", sortie)
    assert statut == 0, erreur
    with open(sortie, encoding="ascii") as f:
        lignes = list(csv.DictReader(f))
    assert len(lignes) >= 5

    c = vorn2.Chaine(repertoire=travail, **mots)
    assert c.temps == 0.0
    for ligne in lignes:
        c.cycles(1, duree=duree)
        e = c.energies()
        # Les nombres écrits en %.17g se relisent en les mêmes doubles.
        assert ((e["cinetique"], e["couplage"], e["gravitation"], e["totale"], c.charge)
                == tuple(float(ligne[n]) for n in ("cinetique", "couplage", "gravitation",
                                                   "energie", "charge")))
        assert c.temps == pytest.approx(float(ligne["temps"]), rel=1e-15)
    assert c.angles.shape == c.vitesses.shape == (c.nombre,)


def test_pas_est_une_evolution_et_cycles_des_entree(travail):
    a = vorn2.Chaine(etat="dd", repertoire=travail)
    b = vorn2.Chaine(etat="dd", repertoire=travail)
    a.pas(100)
    b.cycles(1)
    assert np.array_equal(a.angles, b.angles) and np.array_equal(a.vitesses, b.vitesses)
    # La passe de bornage une fois contre trois : au plus des tours entiers d'écart.
    a.pas(300)
    b.cycles(3)
    assert a.temps == b.temps == pytest.approx(400 * a.dt)
    ecart = np.angle(np.exp(1j * (a.angles - b.angles)))
    assert np.max(np.abs(ecart)) < 1e-9
    a.pas(0)
    a.cycles(0)
    assert a.temps == pytest.approx(400 * a.dt)


# Les refus : le message est celui de l'outil pour les mêmes mots.
CAS_REFUS = [
    {"nombre": 1000},
    {"nombre": "x"},
    {"nombre": True},
    {"dt": 1},
    {"soliton": 49},
    {"equation": 5},
    {"etat": "zzz"},
    {"couplage": 1},
    {"libreFixe": 2.5},
]


@pytest.mark.parametrize("mots", CAS_REFUS)
def test_une_valeur_refusee_est_le_refus_de_l_outil(mots, outil, donnees, tmp_path):
    attendu = message_outil(outil, "serie", *mots_outil(mots), "repertoire", donnees,
                            "sortie", tmp_path / "x.csv")
    with pytest.raises(ValueError) as refus:
        vorn2.Chaine(repertoire=donnees, **mots)
    assert str(refus.value) == attendu
    assert os.listdir(tmp_path / "donnees" / "enregistrement") == []


# Les mots des lignes du fichier sur un état : refusés comme par l'outil.
@pytest.mark.parametrize("mots", [{"etat": "dd", "nombre": 40}, {"etat": "aa", "masse": 100},
                                  {"etat": "bb", "torsion": 400}])
def test_un_mot_refuse_sur_un_etat_est_le_refus_de_l_outil(mots, outil, travail, tmp_path):
    attendu = message_outil(outil, "serie", *mots_outil(mots), "repertoire", travail,
                            "sortie", tmp_path / "x.csv")
    with pytest.raises(ValueError) as refus:
        vorn2.Chaine(repertoire=travail, **mots)
    assert str(refus.value) == attendu


def test_les_mots_inconnus_ou_sans_effet_et_le_repertoire_absent(outil, tmp_path):
    with pytest.raises(ValueError, match="^mot inconnu « foo » \\(mots de cette commande : "):
        vorn2.Chaine(foo=1)
    # Ceux de serie qu'une chaîne ne prend pas : cycles et enregistre les disent.
    for mot in ("temps", "duree", "sortie", "enregistre", "echantillon"):
        with pytest.raises(ValueError, match=f"^mot sans effet ici « {mot} »"):
            vorn2.Chaine(**{mot: 1})
    # Un état absent : le message dit où il a été cherché.
    with pytest.raises(ValueError, match="^l'état « q » n'existe pas ") as refus:
        vorn2.Chaine(etat="q", repertoire=tmp_path)
    assert f"{tmp_path}/donnees/enregistrement absent" in str(refus.value)
    absent = tmp_path / "absent"
    attendu = message_outil(outil, "serie", "repertoire", absent, "sortie", tmp_path / "x.csv")
    with pytest.raises(ValueError) as refus:
        vorn2.Chaine(repertoire=absent)
    assert str(refus.value) == attendu


def test_cycles_et_pas_refusent_leurs_valeurs(outil, tmp_path):
    c = vorn2.Chaine(nombre=20)
    for duree in (0, 602, 1.5):
        attendu = message_outil(outil, "serie", "duree", duree, "sortie", tmp_path / "x.csv")
        with pytest.raises(ValueError) as refus:
            c.cycles(1, duree=duree)
        assert str(refus.value) == attendu
    with pytest.raises(ValueError, match="positif ou nul"):
        c.cycles(-1)
    for n in (-1, 2**31):
        with pytest.raises(ValueError, match="^pas : de 0 à 2147483647 pas"):
            c.pas(n)
    with pytest.raises(TypeError):
        c.cycles(1.5)
    assert c.temps == 0.0


def test_enregistre_puis_relu_donne_les_angles_du_fichier(travail, donnees):
    copie_etat(travail, donnees, "dd")
    c = vorn2.Chaine(etat="dd", repertoire=donnees)
    c.cycles(3)
    avant = c.angles.copy()
    angles = c.angles
    angles[:] = 0.0  # une copie : la chaîne n'en voit rien
    assert np.array_equal(c.angles, avant)
    c.enregistre("a")
    ancien, actuel = positions(donnees, "a")
    assert len(actuel) == c.nombre
    relue = vorn2.Chaine(etat="a", repertoire=donnees)
    assert relue.angles.dtype == np.float64 and relue.angles.shape == (c.nombre,)
    assert np.array_equal(relue.angles.astype(np.float32), actuel)
    assert np.array_equal(relue.angles, actuel.astype(np.float64))
    attendues = (actuel.astype(np.float64) - ancien.astype(np.float64)) / relue.dt
    assert np.array_equal(relue.vitesses, attendues)
    # Six décimales dans le fichier.
    assert np.max(np.abs(relue.angles - c.angles)) < 1e-5
    assert relue.charge == pytest.approx(c.charge, abs=1e-6)
    assert relue.temps == 0.0


def test_enregistre_refuse_et_ne_change_rien(outil, travail, donnees, tmp_path):
    c = vorn2.Chaine(nombre=10, repertoire=donnees)
    for nom in ("A", "ab", ""):
        attendu = message_outil(outil, "serie", "enregistre", nom, "sortie", tmp_path / "x.csv")
        with pytest.raises(ValueError) as refus:
            c.enregistre(nom)
        assert str(refus.value) == attendu
    assert os.listdir(donnees / "donnees" / "enregistrement") == []
    sans = tmp_path / "sans"
    sans.mkdir()
    with pytest.raises(ValueError) as refus:
        vorn2.Chaine(repertoire=sans).enregistre("a")
    assert str(refus.value) == f"impossible d'enregistrer : {sans}/donnees/enregistrement : absent"


def test_repertoire_relatif_et_repertoire_de_travail(travail, donnees, monkeypatch, tmp_path):
    # Relatif : lu une fois depuis le répertoire de travail du moment.
    monkeypatch.chdir(donnees.parent)
    c = vorn2.Chaine(nombre=12, repertoire=donnees.name)
    monkeypatch.chdir(travail)
    c.enregistre("b")
    assert os.path.isfile(donnees / "donnees" / "enregistrement" / "position_b.vorn")
    # Sans repertoire : le répertoire de travail, au moment de l'appel.
    monkeypatch.chdir(donnees)
    vorn2.Chaine(nombre=13).enregistre("c")
    assert os.path.isfile(donnees / "donnees" / "enregistrement" / "parametre_c.vorn")
    assert vorn2.Chaine(etat="c").nombre == 13


def test_les_cycles_rendent_le_gil(travail):
    c = vorn2.Chaine(nombre=601)
    debut = time.perf_counter()
    c.cycles(1, duree=601)
    k = max(2, math.ceil(0.4 / (time.perf_counter() - debut)))
    bornes = []

    def calcule():
        bornes.append(time.perf_counter())
        c.cycles(k, duree=601)
        bornes.append(time.perf_counter())

    fil = threading.Thread(target=calcule)
    instants = []
    fil.start()
    while fil.is_alive():
        instants.append(time.perf_counter())
    fil.join()
    debut, fin = bornes
    # Au milieu du calcul, loin des bascules du GIL autour de l'appel.
    milieu = [t for t in instants if debut + (fin - debut) / 3 < t < fin - (fin - debut) / 3]
    assert len(milieu) > 100, f"{len(milieu)} tours de boucle pendant {fin - debut:.2f} s de cycles"


def test_l_aide_est_en_francais_et_dit_les_mots(travail):
    aide = pydoc.render_doc(vorn2.Chaine, renderer=pydoc.plaintext)
    assert "Une chaîne de pendules couplés" in aide
    for mot in ("nombre : 2 à 601 (150)", "dt : ", "soliton : ", "equation : ", "etat : ",
                "repertoire : "):
        assert mot in aide
    for nom in ("cycles", "pas", "angles", "vitesses", "temps", "charge", "energies",
                "enregistre", "nombre", "dt"):
        doc = getattr(vorn2.Chaine, nom).__doc__
        assert doc.startswith(nom), nom
        assert any(m in doc for m in (" le ", " la ", " les ", " de ")), nom
    assert "copie" in vorn2.Chaine.angles.__doc__ and "copie" in vorn2.Chaine.vitesses.__doc__
    assert vorn2.__doc__.startswith("vorn2 — la chaîne de pendules couplés")
    assert repr(vorn2.Chaine(nombre=7)) == "<vorn2.Chaine de 7 pendules, temps 0>"
