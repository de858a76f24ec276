# tests/python/conftest.py — ce que partagent les tests du module vorn2 :
# le répertoire de travail de la construction (états préparés), l'outil de
# mesure de la même construction, un répertoire de données neuf, et le
# répertoire de travail du processus vérifié après chaque test.

import os
import subprocess

import pytest


def _chemin(variable):
    valeur = os.environ.get(variable)
    if not valeur:
        pytest.exit(f"{variable} manque : ces tests se lancent par ctest (étiquette python)", 2)
    return valeur


@pytest.fixture(scope="session")
def travail():
    """build/<préréglage>/travail : les trente états préparés, lus seulement."""
    return _chemin("VORN2_TRAVAIL")


@pytest.fixture(scope="session")
def outil():
    """Lance vorn2mesure avec ces mots ; rend (statut, stderr)."""
    programme = _chemin("VORN2_MESURE")

    def lance(*mots, cwd=None):
        r = subprocess.run([programme] + [str(m) for m in mots], capture_output=True, text=True,
                           timeout=300, cwd=cwd)
        return r.returncode, r.stderr

    return lance


@pytest.fixture
def donnees(tmp_path):
    """Un répertoire de données neuf : donnees/enregistrement, vide."""
    os.makedirs(tmp_path / "donnees" / "enregistrement")
    return tmp_path


@pytest.fixture(autouse=True)
def repertoire_intact():
    """Aucun appel du module ne change le répertoire de travail, même en échec."""
    avant = os.getcwd()
    yield
    assert os.getcwd() == avant
