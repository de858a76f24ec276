// tests/navigateur/trajectoire.test.mjs — la même trajectoire dans la page
// et sur le bureau : programme démarré en pause, l'état préparé vv (chaîne
// presque retournée, chaotique) chargé, 455 Entrée de 601 pas (300 unités de
// temps), les énergies, puis l'état enregistré dans l'emplacement t. Les
// deux fichiers de l'emplacement, lus dans le système de fichiers de la page
// et dans le répertoire de travail du bureau (vraie fenêtre X,
// tests/navigateur/bureau.py), sont les mêmes octet pour octet, et les transcriptions mot pour mot : la page
// calcule avec le sinus de SLEEF en C pur, le bureau avec ses vecteurs.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { banc, bureauFenetre, ouvre } from './outils.mjs';

const MOTS = [['modePause', '-1'], ['duree', '601']];
const ENTREES = 455;
const TOUCHES = ['ctrl+v', ...Array(ENTREES).fill('Return'), 'F5', 'shift+ctrl+t'];
const FICHIERS = ['parametre_t.vorn', 'position_t.vorn'];

const essai = banc();

test('vv après 300 unités de temps : même emplacement et mêmes énergies que le bureau', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: MOTS });
    await vue.touches(...TOUCHES);
    await vue.attend('erreur', 'Ecriture des positions t\n');
    const web = Object.fromEntries(await vue.page.evaluate(
        (noms) => noms.map((nom) => [nom, Array.from(FS.readFile(`/donnees/enregistrement/${nom}`))]),
        FICHIERS));
    const flux = await vue.arrete();
    assert.equal(await vue.statut(), 0);
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();

    const bureau = bureauFenetre(MOTS.flat(), TOUCHES);
    assert.equal(bureau.statut, 0, 'statut de sortie du bureau');
    for (const nom of FICHIERS) {
        assert.ok(bureau.emplacements[nom], `${nom} enregistré par le bureau`);
        const octets = Buffer.from(bureau.emplacements[nom], 'base64');
        assert.ok(octets.length > 0, nom);
        assert.deepEqual(Buffer.from(web[nom]), octets, `${nom} de la page et du bureau`);
    }
    assert.match(bureau.erreur, /Initialisation des positions vv\n/);
    assert.match(bureau.sortie, /Energie totale {6}/);
    assert.equal(flux.sortie, bureau.sortie, 'sortie standard');
    assert.equal(flux.erreur, bureau.erreur, 'sortie d\'erreur');
});
