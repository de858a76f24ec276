# tests/python/test_exemple.py — l'exemple de la section « Depuis Python » du
# README, exécuté tel qu'il est écrit, sans écran (MPLBACKEND=Agg) : dans un
# HOME temporaire dont le répertoire de données est celui de la construction.

import os
import subprocess
import sys


def exemple(readme):
    """Le premier bloc python de la section « ## Depuis Python »."""
    with open(readme, encoding="utf-8") as f:
        texte = f.read()
    section = texte.split("\n## Depuis Python\n", 1)[1].split("\n## ", 1)[0]
    return section.split("```python\n", 1)[1].split("```", 1)[0]


def test_l_exemple_du_readme_trace_la_courbe(travail, tmp_path):
    code = exemple(os.path.join(os.environ["VORN2_SOURCES"], "README.md"))
    home = tmp_path / "home"
    os.makedirs(home / ".local" / "share")
    os.symlink(travail, home / ".local" / "share" / "vorn2")
    env = dict(os.environ, HOME=str(home), MPLBACKEND="Agg", MPLCONFIGDIR=str(tmp_path / "mpl"))
    env.pop("XDG_DATA_HOME", None)
    r = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, env=env, capture_output=True,
                       text=True, timeout=240)
    assert r.returncode == 0, r.stderr
    with open(tmp_path / "courbe_dd.png", "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"
    temps, charge, totale = (float(x) for x in r.stdout.split())
    assert abs(temps - 5.5) < 1e-6
    assert abs(charge - 1.0) < 1e-6 and totale > 0.0
