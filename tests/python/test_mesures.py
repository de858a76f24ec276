# tests/python/test_mesures.py — vorn2.courbe et vorn2.spectre : le CSV de
# l'outil pour les mêmes mots, en tableau structuré aux colonnes de son
# en-tête ; les refus de l'outil en ValueError ; rien d'affiché, rien de
# laissé dans le répertoire temporaire.

import csv
import os

import numpy as np
import pytest

import vorn2

PREFIXE = "vorn2mesure : "

# Une montée et son retour ; des points indépendants, une part ; un spectre bruité.
CAS = [
    ("courbe", {"etat": "dd", "gamma": "0.1:0.3:0.1", "attente": 0.2, "temps": 0.2,
                "retour": True}),
    ("courbe", {"etat": "dd", "gamma": "0:0.5:0.1", "attente": 0.1, "temps": 0.1,
                "independant": True, "partie": "2/3"}),
    ("spectre", {"etat": "ii", "temps": 1, "bruit": 0.05, "graine": 3}),
]


def mots_outil(mots):
    liste = []
    for nom, valeur in mots.items():
        liste += [nom] if valeur is True else [nom, str(valeur)]
    return liste


def csv_outil(outil, commande, mots, travail, sortie):
    statut, erreur = outil(commande, *mots_outil(mots), "repertoire", travail, "sortie", sortie)
    assert statut == 0, erreur
    with open(sortie, encoding="utf-8") as f:
        return list(csv.reader(f))


@pytest.fixture
def temporaire(tmp_path, monkeypatch):
    """Le répertoire temporaire du module, qui doit rester vide."""
    chemin = tmp_path / "tmp"
    chemin.mkdir()
    monkeypatch.setenv("TMPDIR", str(chemin))
    return chemin


@pytest.mark.parametrize("commande,mots", CAS)
def test_le_tableau_est_le_csv_de_l_outil(commande, mots, travail, outil, tmp_path, temporaire,
                                          capfd):
    entete, *lignes = csv_outil(outil, commande, mots, travail, tmp_path / "outil.csv")
    capfd.readouterr()
    tableau = getattr(vorn2, commande)(repertoire=travail, **mots)
    # Ni barre, ni bilan, ni message : rien sur les descripteurs du processus.
    assert capfd.readouterr() == ("", "")
    assert os.listdir(temporaire) == []
    assert list(tableau.dtype.names) == entete
    assert len(tableau) == len(lignes) > 0
    for j, nom in enumerate(entete):
        valeurs = [ligne[j] for ligne in lignes]
        if nom == "sens":
            assert tableau.dtype[nom].kind == "U"
            assert list(tableau[nom]) == valeurs
        else:
            assert tableau.dtype[nom] == np.float64
            assert np.array_equal(tableau[nom], np.array([float(v) for v in valeurs]),
                                  equal_nan=True), nom


def test_sortie_et_graphique_restent_ou_ils_sont_demandes(travail, tmp_path, temporaire):
    sortie, graphique = tmp_path / "c.csv", tmp_path / "c.png"
    tableau = vorn2.courbe(etat="dd", repertoire=travail, gamma="0.2:0.2:0.1", attente=0.1,
                           temps=0.1, sortie=sortie, graphique=graphique)
    with open(sortie, encoding="utf-8") as f:
        lignes = list(csv.reader(f))
    assert lignes[0] == list(tableau.dtype.names) and len(lignes) == 2
    assert float(lignes[1][0]) == tableau["gamma"][0] == 0.2
    with open(graphique, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"
    assert os.listdir(temporaire) == []


# Les refus : le message de l'outil pour les mêmes mots, et rien d'écrit.
CAS_REFUS = [
    ("courbe", {"etat": "dd"}),
    ("courbe", {"etat": "dd", "gamma": "1:0:0.1"}),
    ("courbe", {"etat": "dd", "gamma": "0.1:40:0.1", "temps": 0.1}),
    ("courbe", {"etat": "dd", "gamma": "0.1:0.2:0.1", "retour": True, "independant": True}),
    ("courbe", {"etat": "dd", "gamma": "0.1:0.2:0.1", "echantillon": 2}),
    ("spectre", {"etat": "dd", "bruit": 11}),
    ("spectre", {"etat": "q"}),
    ("spectre", {"foo": 1}),
]


@pytest.mark.parametrize("commande,mots", CAS_REFUS)
def test_un_refus_est_celui_de_l_outil(commande, mots, travail, outil, tmp_path, temporaire,
                                       capfd):
    statut, erreur = outil(commande, *mots_outil(mots), "repertoire", travail,
                           "sortie", tmp_path / "x.csv")
    assert statut == 2 and erreur.startswith(PREFIXE), erreur
    capfd.readouterr()
    with pytest.raises(ValueError) as refus:
        getattr(vorn2, commande)(repertoire=travail, **mots)
    assert capfd.readouterr() == ("", "")
    # Les deux disent où l'état a été cherché, en chemin absolu.
    assert PREFIXE + str(refus.value) + "\n" == erreur
    assert os.listdir(temporaire) == []
    assert not os.path.exists(tmp_path / "x.csv")


def test_un_mot_seul_se_donne_par_un_booleen(travail):
    with pytest.raises(ValueError, match="^« retour » est un mot seul : retour=True le donne"):
        vorn2.courbe(etat="dd", repertoire=travail, gamma="0.1:0.2:0.1", retour=1)
    tableau = vorn2.courbe(etat="dd", repertoire=travail, gamma="0.1:0.2:0.1", attente=0.1,
                           temps=0.1, retour=False)
    assert list(tableau["sens"]) == ["montee", "montee"]


def test_l_aide_dit_les_mots_de_chaque_commande():
    for commande, mots in (("courbe", ("gamma", "attente", "retour", "independant", "partie",
                                       "graphique", "sortie", "etat", "repertoire")),
                           ("spectre", ("bruit", "graine", "graphique", "temps"))):
        doc = getattr(vorn2, commande).__doc__
        assert doc.startswith(f"{commande}(etat=None, repertoire=None, **mots)")
        for mot in mots:
            assert f"\n    {mot} : " in doc, (commande, mot)
    assert "retour : True (mot seul)" in vorn2.courbe.__doc__
